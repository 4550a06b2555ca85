/*
 * Reads a QA script into a list of commands, then plays them against a QaHost over many frames.
 * load() reads the file and parse() checks each line against the table in findSpec(), so a script
 * with a bad line is refused before any command runs. tick() is then called once per frame: it
 * runs commands in order until one waits, fails or quits, or the list ends. Position, remaining
 * waits and the failure text live in the script between ticks.
 */
#include "app/QaScript.h"

#include <fmt/format.h>

#include <array>
#include <climits>
#include <cstdint>
#include <fstream>
#include <utility>

#include "app/Numbers.h"
#include "engine/content/Operations.h"
#include "engine/core/Interaction.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/PointerClick.h"

namespace app {
namespace {

/// What one argument of a command is, and so how it is checked and stored.
enum class Arg {
    // A new kind needs a case in parseLine's switch, which converts and stores the argument;
    // argName() falls back to "an argument" for a kind it does not list.
    Word,          ///< one word, kept as text
    Rest,          ///< the rest of the line, kept as text
    OptionalRest,  ///< the rest of the line, may be absent
    Seconds,       ///< 0 to 3600
    Frames,        ///< 0 to 1000000
    AxisValue,     ///< -1000 to 1000
    Int,           ///< a 32-bit whole number
    KeyState,      ///< down or up
    OnOff,         ///< on or off
    PngFile,       ///< a file name ending in .png
};

constexpr double kMaxWaitSeconds = 3600.0;
constexpr long kMaxWaitFrames = 1'000'000;
constexpr double kMaxAxisValue = 1000.0;

// Stripping \r as well lets scripts with Windows line ends parse like others. A blank string gives
// an empty view.
std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

/// Splits off the first word of `rest`, leaving the remainder (trimmed) in `rest`.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    const auto end = rest.find_first_of(" \t");
    // With no blank left, `end` is npos and substr takes the whole rest. An empty `rest` gives an
    // empty word, which parseLine reads as a missing argument.
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
    return word;
}

// Completes the message for a missing argument: `key W` gives "key" needs down or up as argument
// 2. OptionalRest does not get here, since its absence is allowed.
std::string_view argName(Arg a) {
    switch (a) {
        case Arg::Seconds:
            return "seconds";
        case Arg::Frames:
            return "a frame count";
        case Arg::AxisValue:
        case Arg::Int:
            return "a value";
        case Arg::KeyState:
            return "down or up";
        case Arg::OnOff:
            return "on or off";
        case Arg::PngFile:
            return "a .png file name";
        default:
            return "an argument";
    }
}

}  // namespace

struct QaScript::Spec {
    std::string_view name;
    std::array<Arg, 2> args;
    // How many entries of `args` count. Slots left out of a table row are value-initialised to
    // Arg::Word, so `args` alone cannot tell one argument from two.
    int argCount;
    // Handler called by tick() once the arguments have been checked. False means the command
    // failed, and the handler has recorded why through fail().
    bool (QaScript::*run)(const Command&, QaHost&);
};

const QaScript::Spec* QaScript::findSpec(std::string_view name) {
    using A = Arg;
    // Static, because each Command keeps a pointer to its row for as long as the script lives.
    // Handlers index `words` without a size check, so a row's kinds and count must match what its
    // handler reads.
    static const Spec specs[] = {
        {"wait", {A::Seconds}, 1, &QaScript::runWait},
        {"frames", {A::Frames}, 1, &QaScript::runFrames},
        {"click", {A::Word}, 1, &QaScript::runClick},
        {"key", {A::Word, A::KeyState}, 2, &QaScript::runKey},
        {"axis", {A::Word, A::AxisValue}, 2, &QaScript::runAxis},
        {"call", {A::Word, A::OptionalRest}, 2, &QaScript::runCall},
        {"load", {A::Word}, 1, &QaScript::runLoad},
        {"expect-scene", {A::Word}, 1, &QaScript::runExpectScene},
        {"expect-active", {A::Word}, 1, &QaScript::runExpectActive},
        {"expect-inactive", {A::Word}, 1, &QaScript::runExpectInactive},
        {"set-active", {A::Word, A::OnOff}, 2, &QaScript::runSetActive},
        {"expect-text", {A::Word, A::Rest}, 2, &QaScript::runExpectText},
        {"set-int", {A::Word, A::Int}, 2, &QaScript::runSetInt},
        {"set-string", {A::Word, A::Rest}, 2, &QaScript::runSetString},
        {"expect-int", {A::Word, A::Int}, 2, &QaScript::runExpectInt},
        {"expect-string", {A::Word, A::Rest}, 2, &QaScript::runExpectString},
        {"screenshot", {A::PngFile}, 1, &QaScript::runScreenshot},
        {"autopilot", {A::OnOff}, 1, &QaScript::runAutopilot},
        {"quit", {}, 0, &QaScript::runQuit},
    };
    for (const Spec& s : specs) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Fills `c` from one trimmed line. Text arguments are appended to `words`, while numbers and
// switches go to their own fields: `axis Name 0.5` leaves one word, and 0.5 in `value`.
bool QaScript::parseLine(std::string_view line, Command& c, std::string& error) {
    std::string_view rest = line;
    const std::string_view name = nextWord(rest);
    c.spec = findSpec(name);
    if (!c.spec) {
        error = fmt::format("unknown command \"{}\"", printable(name, 40));
        return false;
    }
    for (int i = 0; i < c.spec->argCount; ++i) {
        const Arg kind = c.spec->args[static_cast<std::size_t>(i)];
        const bool wholeRest = kind == Arg::Rest || kind == Arg::OptionalRest;
        // Taking the whole rest empties it, so the check for extra text after the loop passes.
        // Inner blanks survive: `expect-text A/B Hi  there` compares with "Hi  there", both spaces
        // kept.
        const std::string_view word = wholeRest ? std::exchange(rest, std::string_view{}) : nextWord(rest);
        // Also refuses an empty Rest, so `set-string Name` with nothing after it is an error and
        // does not store an empty string.
        if (word.empty()) {
            if (kind == Arg::OptionalRest) break;
            error = fmt::format("\"{}\" needs {} as argument {}", name, argName(kind), i + 1);
            return false;
        }
        // Empty means the argument is good. This relies on parseReal and parseWhole writing to it
        // only when they fail.
        std::string why;
        switch (kind) {
            case Arg::PngFile:
                if (!hasPngExtension(word)) why = "screenshots are PNG files: the name must end in .png";
                // A bad name is stored as well, but `why` is already set, so the line is refused
                // below.
                [[fallthrough]];
            case Arg::Word:
            case Arg::Rest:
            case Arg::OptionalRest:
                c.words.emplace_back(word);
                break;
            case Arg::Seconds:
                if (auto v = parseReal(word, 0.0, kMaxWaitSeconds, why)) c.seconds = *v;
                break;
            case Arg::Frames:
                if (auto v = parseWhole(word, 0, kMaxWaitFrames, why)) c.frames = static_cast<long>(*v);
                break;
            case Arg::AxisValue:
                if (auto v = parseReal(word, -kMaxAxisValue, kMaxAxisValue, why))
                    c.value = static_cast<float>(*v);
                break;
            case Arg::Int:
                // The limits are those of a 32-bit int, so the cast keeps the value: 2147483647
                // passes and 2147483648 is refused.
                if (auto v = parseWhole(word, INT32_MIN, INT32_MAX, why)) c.integer = static_cast<int>(*v);
                break;
            case Arg::KeyState:
                c.down = word == "down";
                if (word != "down" && word != "up")
                    why = fmt::format("expected down or up, got \"{}\"", printable(word, 40));
                break;
            case Arg::OnOff:
                c.down = word == "on";
                if (word != "on" && word != "off")
                    why = fmt::format("expected on or off, got \"{}\"", printable(word, 40));
                break;
        }
        if (!why.empty()) {
            error = fmt::format("\"{}\" argument {}: {}", name, i + 1, why);
            return false;
        }
    }
    // Leftover text is an error, not ignored: `wait 2 3` reports the extra "3", and so would a #
    // remark after the arguments.
    if (!rest.empty()) {
        error = fmt::format("\"{}\" takes {} argument(s), got extra \"{}\"", name, c.spec->argCount,
                            printable(rest, 40));
        return false;
    }
    return true;
}

// Returns nullopt with `error` set if the file cannot be read, is too large or holds a bad line.
// The commands own copies of their words, so the buffer may go when this returns.
std::optional<QaScript> QaScript::load(const std::filesystem::path& file, std::string& error) {
    const std::string name = printable(file.string(), 200);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + ": cannot be read";
        return std::nullopt;
    }
    // Read at most one byte past the cap, so an endless file (a device, a pipe) is refused too.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case here;
    // gcount() gives the real length and only bad() counts as a read error.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        error = name + ": cannot be read";
        return std::nullopt;
    }
    if (text.size() > kMaxBytes) {
        error = fmt::format("{}: larger than the {} KiB a QA script may have", name, kMaxBytes / 1024);
        return std::nullopt;
    }
    return parse(text, name, error);
}

std::optional<QaScript> QaScript::parse(std::string_view text, const std::string& fileName,
                                        std::string& error) {
    QaScript script;
    script.file_ = fileName;
    int lineNo = 0;
    while (!text.empty()) {
        // Counted before blank and # lines are skipped, so the numbers in messages match the file.
        ++lineNo;
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // Moves past the newline before any `continue`, so a skipped line cannot stall the loop.
        // The last line needs no newline.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        Command c;
        c.line = lineNo;
        c.text = printable(line, 120);
        if (line.find('\0') != std::string_view::npos) {
            error = fmt::format("{}:{}: the line holds a NUL byte: {}", fileName, lineNo, c.text);
            return std::nullopt;
        }
        std::string why;
        if (!parseLine(line, c, why)) {
            error = fmt::format("{}:{}: {}", fileName, lineNo, why);
            return std::nullopt;
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

QaScript::Status QaScript::tick(QaHost& host, float frameSeconds) {
    // A failure is final: later ticks report it again and run nothing more.
    if (!failure_.empty()) return Status::Failed;
    // Counts this tick as one waited frame. After `frames 2` the next tick goes from 2 to 1 and
    // returns, and the one after reaches 0 and goes on to the next command.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return Status::Running;
    if (waitSeconds_ > 0.0) {
        waitSeconds_ -= frameSeconds;
        // The tolerance absorbs rounding from repeated subtraction, which could otherwise cost an
        // extra frame. `wait 1` at 0.25 s per frame resumes on the fourth tick after it. Time
        // beyond the end of the wait is dropped, not taken off the next one.
        if (waitSeconds_ > 1e-6) return Status::Running;
        waitSeconds_ = 0.0;
    }
    while (next_ < commands_.size()) {
        // Advances before the command runs, so a tick after a wait resumes at the command that
        // follows it.
        const Command& c = commands_[next_++];
        if (!(this->*c.spec->run)(c, host)) return Status::Failed;
        if (quit_) return Status::Quit;
        // Leaving at the first wait means at most one of the two counters is set. `wait 0` and
        // `frames 0` set neither, so the next command runs in the same tick.
        if (waitFrames_ > 0 || waitSeconds_ > 0.0) return Status::Running;
    }
    // Reached only after a trailing wait has run out, so a script ending in `wait 2` keeps Running
    // for those two seconds.
    return Status::Finished;
}

// Looks at the whole list, whether run or not, so a caller can ask before the first tick what the
// script will need.
bool QaScript::hasCommand(std::string_view command) const {
    for (const Command& c : commands_) {
        if (c.spec->name == command) return true;
    }
    return false;
}

// Returns false so a handler can end with `return ok || fail(...)`. The stored text is also what
// makes later ticks return Failed, and it starts with file and line.
bool QaScript::fail(const Command& c, const std::string& message) {
    failure_ = fmt::format("{}:{}: {}: {}", file_, c.line, c.text, message);
    return false;
}

bool QaScript::runWait(const Command& c, QaHost&) {
    // Only records the wait; tick() sees it right after this returns and stops there.
    waitSeconds_ = c.seconds;
    return true;
}

bool QaScript::runFrames(const Command& c, QaHost&) {
    waitFrames_ = c.frames;
    return true;
}

bool QaScript::runQuit(const Command&, QaHost&) {
    quit_ = true;
    return true;
}

bool QaScript::runClick(const Command& c, QaHost& host) {
    engine::Node* node = host.runtime().find(c.words[0]);
    if (!node) return fail(c, "no node at that path");
    // An empty string means the click went through; any other text is the reason it did not, and
    // becomes the failure message.
    const std::string why = engine::ui::clickAtCentre(host.runtime(), *node);
    return why.empty() || fail(c, why);
}

bool QaScript::runKey(const Command& c, QaHost& host) {
    std::string error;
    return host.setKey(c.words[0], c.down, error) || fail(c, error);
}

bool QaScript::runAutopilot(const Command& c, QaHost& host) {
    // `down` holds the on/off switch here, as parseLine uses that one field for both KeyState and
    // OnOff.
    host.setAutopilot(c.down);
    return true;
}

bool QaScript::runAxis(const Command& c, QaHost& host) {
    std::string error;
    return host.setAxis(c.words[0], c.value, error) || fail(c, error);
}

bool QaScript::runCall(const Command& c, QaHost& host) {
    std::optional<std::string> arg;
    // The argument is optional in the table, so its absence is passed on as nullopt, not as an
    // empty string.
    if (c.words.size() > 1) arg = c.words[1];
    std::string error;
    return engine::callOperation(host.runtime(), c.words[0], arg, error) || fail(c, error);
}

bool QaScript::runLoad(const Command& c, QaHost& host) {
    return host.runtime().loadScene(c.words[0]) || fail(c, "the scene could not be loaded");
}

bool QaScript::runExpectScene(const Command& c, QaHost& host) {
    const std::string& active = host.runtime().activeSceneName();
    return active == c.words[0] || fail(c, "the active scene is \"" + active + "\"");
}

bool QaScript::runExpectActive(const Command& c, QaHost& host) {
    engine::Node* node = host.runtime().find(c.words[0]);
    if (!node) return fail(c, "no node at that path");
    return node->activeInHierarchy() || fail(c, "the node is inactive");
}

bool QaScript::runExpectInactive(const Command& c, QaHost& host) {
    engine::Node* node = host.runtime().find(c.words[0]);
    // A missing node fails this check too, so a mistyped path does not pass as inactive.
    if (!node) return fail(c, "no node at that path");
    return !node->activeInHierarchy() || fail(c, "the node is active");
}

bool QaScript::runSetActive(const Command& c, QaHost& host) {
    engine::Node* node = host.runtime().find(c.words[0]);
    if (!node) return fail(c, "no node at that path");
    node->setActive(c.down);
    return true;
}

bool QaScript::runExpectText(const Command& c, QaHost& host) {
    engine::Node* node = host.runtime().find(c.words[0]);
    if (!node) return fail(c, "no node at that path");
    // A label the player cannot see shows nothing, whatever its text holds.
    if (!node->activeInHierarchy()) return fail(c, "the node is inactive");
    const engine::TextDisplay* text = engine::findTextDisplay(*node);
    if (!text) return fail(c, "the node shows no text");
    const std::string& shown = text->displayedText();
    // Compares the whole text, byte for byte. Only the message goes through printable(), so
    // non-ASCII text shows there as \xNN.
    return shown == c.words[1] || fail(c, "the text is \"" + printable(shown) + "\"");
}

bool QaScript::runSetInt(const Command& c, QaHost& host) {
    host.store().setInt(c.words[0], c.integer);
    return true;
}

bool QaScript::runSetString(const Command& c, QaHost& host) {
    host.store().setString(c.words[0], c.words[1]);
    return true;
}

bool QaScript::runExpectInt(const Command& c, QaHost& host) {
    // Checked first because getInt() is given 0 as its fallback: without this, `expect-int Name 0`
    // could pass on a key that was not stored.
    if (!host.store().has(c.words[0])) return fail(c, "the key is not stored");
    const int got = host.store().getInt(c.words[0], 0);
    return got == c.integer || fail(c, "the stored value is " + std::to_string(got));
}

bool QaScript::runExpectString(const Command& c, QaHost& host) {
    // Keeps a missing key apart from a stored value, so the message says which of the two it was.
    if (!host.store().has(c.words[0])) return fail(c, "the key is not stored");
    const std::string got = host.store().getString(c.words[0], "");
    return got == c.words[1] || fail(c, "the stored value is \"" + printable(got) + "\"");
}

bool QaScript::runScreenshot(const Command& c, QaHost& host) {
    std::string error;
    return host.screenshot(c.words[0], error) || fail(c, error);
}

}  // namespace app
