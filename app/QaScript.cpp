#include "app/QaScript.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/content/Operations.h"
#include "engine/core/Interaction.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace app {
namespace {

struct Shape {
    const char* name;
    int words;        ///< fixed words after the command name
    bool restOfLine;  ///< one more argument taking the rest of the line
    bool restOptional;
};

constexpr Shape kShapes[] = {
    {"wait", 1, false, false},          {"frames", 1, false, false},
    {"click", 1, false, false},         {"key", 2, false, false},
    {"axis", 2, false, false},          {"call", 1, true, true},
    {"load", 1, false, false},          {"expect-scene", 1, false, false},
    {"expect-active", 1, false, false}, {"expect-inactive", 1, false, false},
    {"expect-text", 1, true, false},    {"set-int", 2, false, false},
    {"set-string", 1, true, false},     {"expect-int", 2, false, false},
    {"expect-string", 1, true, false},  {"screenshot", 1, false, false},
    {"quit", 0, false, false},
};

const Shape* shapeOf(const std::string& name) {
    for (const Shape& s : kShapes) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

bool parseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

bool parseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<QaScript> QaScript::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), error);
}

std::optional<QaScript> QaScript::parse(const std::string& text, const std::string& fileName,
                                        std::string& error) {
    QaScript script;
    script.file_ = fileName;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        Command c;
        c.line = lineNo;
        c.text = line;
        std::istringstream words(line);
        words >> c.name;
        const Shape* shape = shapeOf(c.name);
        if (!shape) {
            error = fmt::format("{}:{}: unknown command \"{}\"", fileName, lineNo, c.name);
            return std::nullopt;
        }
        for (int i = 0; i < shape->words; ++i) {
            std::string w;
            if (!(words >> w)) {
                error = fmt::format("{}:{}: \"{}\" needs {} argument(s)", fileName, lineNo, c.name,
                                    shape->words + (shape->restOfLine && !shape->restOptional ? 1 : 0));
                return std::nullopt;
            }
            c.args.push_back(w);
        }
        std::string rest;
        std::getline(words, rest);
        rest = trim(rest);
        if (shape->restOfLine) {
            if (rest.empty() && !shape->restOptional) {
                error = fmt::format("{}:{}: \"{}\" needs a value after {}", fileName, lineNo, c.name,
                                    c.args.back());
                return std::nullopt;
            }
            if (!rest.empty()) c.args.push_back(rest);
        } else if (!rest.empty()) {
            error = fmt::format("{}:{}: \"{}\" takes {} argument(s), got extra \"{}\"", fileName, lineNo,
                                c.name, shape->words, rest);
            return std::nullopt;
        }
        double d;
        long l;
        if ((c.name == "wait" && (!parseDouble(c.args[0], d) || d < 0)) ||
            (c.name == "frames" && (!parseLong(c.args[0], l) || l < 0)) ||
            (c.name == "axis" && !parseDouble(c.args[1], d)) ||
            ((c.name == "set-int" || c.name == "expect-int") && !parseLong(c.args[1], l)) ||
            (c.name == "key" && c.args[1] != "down" && c.args[1] != "up")) {
            error = fmt::format("{}:{}: bad value in \"{}\"", fileName, lineNo, line);
            return std::nullopt;
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

QaScript::Status QaScript::tick(QaHost& host, float frameSeconds) {
    if (!failure_.empty()) return Status::Failed;
    if (waitFrames_ > 0 && --waitFrames_ > 0) return Status::Running;
    if (waitSeconds_ > 0.0) {
        waitSeconds_ -= frameSeconds;
        if (waitSeconds_ > 1e-6) return Status::Running;
        waitSeconds_ = 0.0;
    }
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        if (!run(c, host)) return Status::Failed;
        if (quit_) return Status::Quit;
        if (waitFrames_ > 0 || waitSeconds_ > 0.0) return Status::Running;
    }
    return Status::Finished;
}

bool QaScript::hasCommand(std::string_view command) const {
    for (const Command& c : commands_) {
        if (c.name == command) return true;
    }
    return false;
}

bool QaScript::fail(const Command& c, const std::string& message) {
    failure_ = fmt::format("{}:{}: {}: {}", file_, c.line, c.text, message);
    return false;
}

bool QaScript::run(const Command& c, QaHost& host) {
    engine::Runtime& rt = host.runtime();
    const auto& a = c.args;
    std::string error;
    if (c.name == "wait") {
        waitSeconds_ = std::stod(a[0]);
    } else if (c.name == "frames") {
        waitFrames_ = std::stol(a[0]);
    } else if (c.name == "quit") {
        quit_ = true;
    } else if (c.name == "click") {
        engine::Node* node = rt.find(a[0]);
        if (!node) return fail(c, "no node at that path");
        if (!node->activeInHierarchy()) return fail(c, "the node is not active");
        engine::Clickable* clickable = engine::findClickable(*node);
        if (!clickable) return fail(c, "the node has nothing to click");
        if (!clickable->click()) return fail(c, "the button does not take clicks (not interactable)");
    } else if (c.name == "key") {
        if (!host.setKey(a[0], a[1] == "down", error)) return fail(c, error);
    } else if (c.name == "axis") {
        if (!host.setAxis(a[0], std::stof(a[1]), error)) return fail(c, error);
    } else if (c.name == "call") {
        std::optional<std::string> arg;
        if (a.size() > 1) arg = a[1];
        if (!engine::callOperation(rt, a[0], arg, error)) return fail(c, error);
    } else if (c.name == "load") {
        if (!rt.loadScene(a[0])) return fail(c, "the scene could not be loaded");
    } else if (c.name == "expect-scene") {
        if (rt.activeSceneName() != a[0])
            return fail(c, "the active scene is \"" + rt.activeSceneName() + "\"");
    } else if (c.name == "expect-active" || c.name == "expect-inactive") {
        engine::Node* node = rt.find(a[0]);
        if (!node) return fail(c, "no node at that path");
        const bool want = c.name == "expect-active";
        if (node->activeInHierarchy() != want)
            return fail(c, want ? "the node is inactive" : "the node is active");
    } else if (c.name == "expect-text") {
        engine::Node* node = rt.find(a[0]);
        if (!node) return fail(c, "no node at that path");
        const engine::TextDisplay* text = engine::findTextDisplay(*node);
        if (!text) return fail(c, "the node shows no text");
        if (text->displayedText() != a[1]) return fail(c, "the text is \"" + text->displayedText() + "\"");
    } else if (c.name == "set-int") {
        host.store().setInt(a[0], static_cast<int>(std::stol(a[1])));
    } else if (c.name == "set-string") {
        host.store().setString(a[0], a[1]);
    } else if (c.name == "expect-int") {
        const int got = host.store().getInt(a[0], 0);
        if (!host.store().has(a[0])) return fail(c, "the key is not stored");
        if (got != std::stol(a[1])) return fail(c, "the stored value is " + std::to_string(got));
    } else if (c.name == "expect-string") {
        const std::string got = host.store().getString(a[0], "");
        if (!host.store().has(a[0])) return fail(c, "the key is not stored");
        if (got != a[1]) return fail(c, "the stored value is \"" + got + "\"");
    } else if (c.name == "screenshot") {
        if (!host.screenshot(a[0], error)) return fail(c, error);
    }
    return true;
}

}  // namespace app
