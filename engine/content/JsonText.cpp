#include "engine/content/JsonText.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

/// Builds the document like the library's own parser while tracking the JSON path, so an error
/// can say where it happened.
class PathTrackingSax {
public:
    explicit PathTrackingSax(Json& out) : dom_(out, /*allow_exceptions=*/false) {}

    bool null() { return value() && dom_.null(); }
    bool boolean(bool v) { return value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) {
        return value() && dom_.number_float(v, s);
    }
    bool string(std::string& v) { return value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return value() && dom_.binary(v); }
    bool start_object(std::size_t n) {
        value();
        frames_.push_back({false, 0, {}});
        return dom_.start_object(n);
    }
    bool key(std::string& k) {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        value();
        frames_.push_back({true, 0, {}});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& ex) {
        error_ = pointer() + ": " + reason(ex);
        if (ex.id == 406) error_ += " (at \"" + printable(token) + "\")";
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Frame {
        bool array;
        std::size_t count;  // values begun so far in an array
        std::string key;
    };

    // Called before each value: the value's place is the next index of an enclosing array.
    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }

    // The path of the value being read when the error struck. Enclosing arrays are inside their
    // last element begun; in the innermost one the failing element is the one after it.
    std::string pointer() const {
        std::string p;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            p += '/';
            if (f.array) {
                const bool innermost = i + 1 == frames_.size();
                p += std::to_string(innermost ? f.count : f.count - 1);
            } else {
                for (char c : f.key)
                    p += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
            }
        }
        return p.empty() ? "/" : p;
    }

    static std::string reason(const nlohmann::detail::exception& ex) {
        if (ex.id == 406) return "number out of range";
        // The library's message starts with "[json.exception.parse_error.101] ": keep what follows.
        std::string what = ex.what();
        const std::size_t close = what.find("] ");
        return "invalid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
    }

    // Tokens may hold control or binary bytes: show them escaped.
    static std::string printable(const std::string& token) {
        std::string out;
        for (unsigned char c : token.substr(0, 40)) {
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                out += fmt::format("\\x{:02X}", c);
            }
        }
        if (token.size() > 40) out += "...";
        return out;
    }

    DomBuilder dom_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace

bool parseJsonText(std::string_view text, Json& out, std::string& error) {
    Json result;
    PathTrackingSax sax(result);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const Json::exception& e) {
        // The handler reports through parse_error; this only guards against library changes.
        error = std::string("/: ") + e.what();
        return false;
    }
    if (!ok) {
        error = sax.error().empty() ? "/: invalid JSON" : sax.error();
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace engine
