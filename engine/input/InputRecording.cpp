/*
 * Turns a run's input into line-based text and back. InputRecorder writes a header line, the
 * settings, then a frame line followed by that frame's events, and last an end line with the frame
 * count and a checksum of everything before it. Reading verifies the header, end line and checksum
 * first; then LineReader splits each line, kindOf looks up its first word and parseEvent fills the
 * event. The two directions share the kWords table, and appendEvent and parseEvent must agree on
 * the order of the fields in a line.
 */
#include "engine/input/InputRecording.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace engine::input {
namespace {

constexpr std::string_view kMagic = "ironstride-input";
// The reader also applies this bound to wheel steps and forced axis values; controller axes have
// the tighter range of -1 to 1.
constexpr float kCoordinateBound = 1e7f;  // pixels and deltas; anything past this is no input
constexpr int kPadAxes = 6;               // SDL's controller axes
// Slots are numbered from 0, so the reader accepts 0 to 3.
constexpr int kPadSlots = 4;

/// What each event line holds after its word.
enum class Fields {
    None,         // script-release-all
    KeyState,     // key, script-key: KEY down|up
    ButtonPoint,  // mouse-button: KEY down|up X Y
    PointDelta,   // mouse-move: X Y DX DY
    Value,        // wheel: V
    Touch,        // touch-*: device|script FINGER X Y (no X Y for touch-end)
    Slot,         // pad-connect, pad-disconnect: SLOT
    SlotKey,      // pad-button: SLOT KEY down|up
    SlotAxis,     // pad-axis: SLOT AXIS V
    Point,        // script-pointer: X Y
    Delta,        // script-mouse: DX DY
    AxisValue,    // script-axis: V NAME (the name is the rest of the line)
    AxisName,     // script-clear-axis: NAME
};

// Ties an event kind to its word on file and to the layout of the rest of its line. The word must
// hold no space, because LineReader::word() cuts at the first one.
struct KindWord {
    InputEventKind kind;
    std::string_view word;
    Fields fields;
};

// Each kind has one row and each word is unique, so the lookup works both ways. A new kind needs a
// row here, or wordOf would write it as "key". Changing a word makes existing recordings fail with
// "unknown line".
constexpr KindWord kWords[] = {
    {InputEventKind::Key, "key", Fields::KeyState},
    {InputEventKind::MouseButton, "mouse-button", Fields::ButtonPoint},
    {InputEventKind::MouseMove, "mouse-move", Fields::PointDelta},
    {InputEventKind::MouseWheel, "wheel", Fields::Value},
    {InputEventKind::TouchBegin, "touch-begin", Fields::Touch},
    {InputEventKind::TouchMove, "touch-move", Fields::Touch},
    {InputEventKind::TouchEnd, "touch-end", Fields::Touch},
    {InputEventKind::PadConnect, "pad-connect", Fields::Slot},
    {InputEventKind::PadDisconnect, "pad-disconnect", Fields::Slot},
    {InputEventKind::PadButton, "pad-button", Fields::SlotKey},
    {InputEventKind::PadAxis, "pad-axis", Fields::SlotAxis},
    {InputEventKind::ScriptKey, "script-key", Fields::KeyState},
    {InputEventKind::ScriptReleaseAll, "script-release-all", Fields::None},
    {InputEventKind::ScriptPointer, "script-pointer", Fields::Point},
    {InputEventKind::ScriptMouseDelta, "script-mouse", Fields::Delta},
    {InputEventKind::ScriptAxis, "script-axis", Fields::AxisValue},
    {InputEventKind::ScriptClearAxis, "script-clear-axis", Fields::AxisName},
};

const KindWord& wordOf(InputEventKind kind) {
    for (const KindWord& w : kWords)
        if (w.kind == kind) return w;
    // Not reached while every InputEventKind has a row; it gives the function a valid reference to
    // return.
    return kWords[0];
}

const KindWord* kindOf(std::string_view word) {
    for (const KindWord& w : kWords)
        if (w.word == word) return &w;
    // Null lets parseInputRecording report the word as an unknown line, with its line number.
    return nullptr;
}

// Makes file text fit for an error message: at most 60 bytes are kept, and bytes outside printable
// ASCII become hex escapes. A tab turns into \x09, and a 75-byte word into its first 60 bytes
// followed by "...".
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 60)) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // print as wide hex values.
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7f ? std::string(1, c) : fmt::format("\\x{:02x}", u);
    }
    if (text.size() > 60) out += "...";
    return out;
}

// ---- Writing ------------------------------------------------------------------------------

void appendKey(std::string& line, KeyCode key) {
    // A key without a name is written as its number; LineReader::key accepts both forms, so either
    // reads back.
    const std::string_view name = keyName(key);
    if (name.empty()) {
        fmt::format_to(std::back_inserter(line), " {}", static_cast<int>(key));
    } else {
        fmt::format_to(std::back_inserter(line), " {}", name);
    }
}

// Appends one whole line, newline included, without clearing what `line` already holds. For the
// two script axis kinds, e.axis must be a valid index into axisNames, since it is not checked
// here; onInputEvent filters it beforehand.
void appendEvent(std::string& line, const InputEvent& e, const std::vector<std::string>& axisNames) {
    const KindWord& w = wordOf(e.kind);
    line.append(w.word);
    // This iterator appends at the current end of the string, so its output and that of appendKey
    // can alternate and still land in order.
    auto out = std::back_inserter(line);
    const char* state = e.down ? "down" : "up";
    switch (w.fields) {
        case Fields::None:
            break;
        case Fields::KeyState:
            appendKey(line, e.key);
            fmt::format_to(out, " {}", state);
            break;
        case Fields::ButtonPoint:
            appendKey(line, e.key);
            fmt::format_to(out, " {} {} {}", state, e.point.x, e.point.y);
            break;
        case Fields::PointDelta:
            // With "{}" fmt prints the shortest decimal that parses back to the same float, so
            // 0.1f is written as 0.1 and replay gets the identical value.
            fmt::format_to(out, " {} {} {} {}", e.point.x, e.point.y, e.delta.x, e.delta.y);
            break;
        case Fields::Value:
            fmt::format_to(out, " {}", e.value);
            break;
        case Fields::Touch:
            fmt::format_to(out, " {} {}", e.scripted ? "script" : "device", e.index);
            // A lifted finger has no position on file, so parseEvent must skip the point for
            // touch-end as well.
            if (e.kind != InputEventKind::TouchEnd) fmt::format_to(out, " {} {}", e.point.x, e.point.y);
            break;
        case Fields::Slot:
            fmt::format_to(out, " {}", e.index);
            break;
        case Fields::SlotKey:
            fmt::format_to(out, " {}", e.index);
            appendKey(line, e.key);
            fmt::format_to(out, " {}", state);
            break;
        case Fields::SlotAxis:
            fmt::format_to(out, " {} {} {}", e.index, e.axis, e.value);
            break;
        case Fields::Point:
            fmt::format_to(out, " {} {}", e.point.x, e.point.y);
            break;
        case Fields::Delta:
            fmt::format_to(out, " {} {}", e.delta.x, e.delta.y);
            break;
        case Fields::AxisValue:
            // The name goes last because it may contain spaces. Writing the name rather than the
            // index lets the reader map it to whatever position the axis has in its own bindings.
            fmt::format_to(out, " {} {}", e.value, axisNames[static_cast<std::size_t>(e.axis)]);
            break;
        case Fields::AxisName:
            fmt::format_to(out, " {}", axisNames[static_cast<std::size_t>(e.axis)]);
            break;
    }
    line += '\n';
}

// ---- Reading ------------------------------------------------------------------------------

/// The words of one line, read left to right; every read names what it expected on failure.
class LineReader {
public:
    LineReader(std::string_view rest, const InputBindings& bindings) : rest_(rest), bindings_(bindings) {}

    // Takes the text up to the next space and drops that one space. Two spaces in a row therefore
    // give an empty word, which the typed reads reject. At the end of the line it also returns an
    // empty word.
    std::string_view word() {
        const auto end = rest_.find(' ');
        const std::string_view w = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        return w;
    }
    // Empties rest_ as well, so the atEnd() check after the line passes once a name or setting
    // value has been taken.
    std::string_view restOfLine() { return std::exchange(rest_, std::string_view{}); }
    bool atEnd() const { return rest_.empty(); }

    // The word must be a number in full: "1.5x" fails because parsing stops before its end.
    // from_chars also accepts "inf" and "nan", hence the isfinite test. `bound` is inclusive on
    // both sides.
    bool number(float& out, float bound, std::string& error) {
        const std::string_view w = word();
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
        if (ec != std::errc{} || end != w.data() + w.size() || !std::isfinite(out) ||
            std::fabs(out) > bound) {
            error = fmt::format("expected a number from {} to {}, got \"{}\"", -bound, bound, shown(w));
            return false;
        }
        return true;
    }
    // Reads an integer in the inclusive range min to max; `what` names the quantity for the
    // message. A value too large for T fails through ec, so the full int64 range used for finger
    // ids still rejects overflow.
    template <class T>
    bool whole(T& out, T min, T max, const char* what, std::string& error) {
        const std::string_view w = word();
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
        if (ec != std::errc{} || end != w.data() + w.size() || out < min || out > max) {
            error = fmt::format("expected {} from {} to {}, got \"{}\"", what, min, max, shown(w));
            return false;
        }
        return true;
    }
    bool key(KeyCode& out, std::string& error) {
        const std::string_view w = word();
        // The name is tried first and the number is used only when no key has that name. A number
        // must also pass keyFromValue, so an integer that it does not accept as a key code is
        // refused.
        std::optional<KeyCode> k = keyFromName(w);
        int value = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (!k && ec == std::errc{} && end == w.data() + w.size()) k = keyFromValue(value);
        if (!k) {
            error = fmt::format("expected a key name or code, got \"{}\"", shown(w));
            return false;
        }
        out = *k;
        return true;
    }
    bool state(bool& down, std::string& error) {
        const std::string_view w = word();
        down = w == "down";
        if (w == "down" || w == "up") return true;
        error = fmt::format("expected down or up, got \"{}\"", shown(w));
        return false;
    }
    bool point(glm::vec2& out, std::string& error) {
        // If x fails, y is not read, so the message names the first bad word.
        return number(out.x, kCoordinateBound, error) && number(out.y, kCoordinateBound, error);
    }
    // Stores the position of the first axis with this name in the bindings given to the reader,
    // which is the index the event then carries. The comparison is exact, including case and
    // spaces.
    bool axisName(int& out, std::string_view name, std::string& error) {
        for (std::size_t i = 0; i < bindings_.axes.size(); ++i)
            if (bindings_.axes[i].name == name) {
                out = static_cast<int>(i);
                return true;
            }
        error = fmt::format("names no axis of the input bindings, got \"{}\"", shown(name));
        return false;
    }

private:
    // A view into the caller's text, as are the words handed out; the text and the bindings must
    // outlive the reader.
    std::string_view rest_;
    const InputBindings& bindings_;
};

// Reads the fields in the order appendEvent writes them. The && chains stop at the first failure,
// which leaves that read's message in `error`. Text left over after the last field is not checked
// here but by the caller.
bool parseEvent(const KindWord& w, LineReader& r, InputEvent& e, std::string& error) {
    e.kind = w.kind;
    switch (w.fields) {
        case Fields::None:
            return true;
        case Fields::KeyState:
            return r.key(e.key, error) && r.state(e.down, error);
        case Fields::ButtonPoint:
            return r.key(e.key, error) && r.state(e.down, error) && r.point(e.point, error);
        case Fields::PointDelta:
            return r.point(e.point, error) && r.point(e.delta, error);
        case Fields::Value:
            return r.number(e.value, kCoordinateBound, error);
        case Fields::Touch: {
            const std::string_view source = r.word();
            if (source != "device" && source != "script") {
                error = fmt::format("expected device or script, got \"{}\"", shown(source));
                return false;
            }
            e.scripted = source == "script";
            if (!r.whole<std::int64_t>(e.index, INT64_MIN, INT64_MAX, "a finger id", error)) return false;
            return e.kind == InputEventKind::TouchEnd || r.point(e.point, error);
        }
        case Fields::Slot:
            return r.whole<std::int64_t>(e.index, 0, kPadSlots - 1, "a controller slot", error);
        case Fields::SlotKey:
            return r.whole<std::int64_t>(e.index, 0, kPadSlots - 1, "a controller slot", error) &&
                   r.key(e.key, error) && r.state(e.down, error);
        case Fields::SlotAxis:
            return r.whole<std::int64_t>(e.index, 0, kPadSlots - 1, "a controller slot", error) &&
                   r.whole<int>(e.axis, 0, kPadAxes - 1, "a controller axis", error) &&
                   r.number(e.value, 1.0f, error);
        case Fields::Point:
            return r.point(e.point, error);
        case Fields::Delta:
            return r.point(e.delta, error);
        case Fields::AxisValue:
            // The value has to be taken before restOfLine(), which consumes everything left; &&
            // guarantees that order.
            return r.number(e.value, kCoordinateBound, error) && r.axisName(e.axis, r.restOfLine(), error);
        case Fields::AxisName:
            return r.axisName(e.axis, r.restOfLine(), error);
    }
    return false;
}

/// Splits off the next line (without its '\n'); false at the end of the text.
bool nextLine(std::string_view& text, std::string_view& line) {
    // A final '\n' ends the last line and does not start another: "a\nb\n" gives "a", "b", then
    // false. A blank line in the middle is still returned, as an empty line.
    if (text.empty()) return false;
    const auto end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return true;
}

/// Checks the first line; the version's number must be one this game reads.
bool checkHeader(std::string_view first, const std::string& name, std::string& error) {
    const std::string expected = fmt::format("{} {}", kMagic, InputRecording::kVersion);
    // The space after the magic word is part of the comparison, so a longer word that merely
    // begins the same way does not match.
    if (first.substr(0, kMagic.size() + 1) != fmt::format("{} ", kMagic)) {
        error = fmt::format("{}: not an input recording (its first line should be \"{}\", got \"{}\")", name,
                            expected, shown(first));
        return false;
    }
    const std::string_view digits = first.substr(kMagic.size() + 1);
    int version = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), version);
    // A version too large for int is certainly newer than this one, so it gets the same message
    // as, say, "2". "2x" does not count as newer, because the digits must reach the end of the
    // line; it falls through to the check below.
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc{} && version > InputRecording::kVersion && end == digits.data() + digits.size())) {
        error = fmt::format("{}: made by a newer game (format version {}; this game reads version {})", name,
                            shown(digits), InputRecording::kVersion);
        return false;
    }
    // Catches "0", "1x" and an empty version. A line ending of "\r\n" ends up here too, as the
    // '\r' stays in the line and is shown as \x0d.
    if (ec != std::errc{} || end != digits.data() + digits.size() || version < 1) {
        error = fmt::format("{}: not an input recording (bad format version \"{}\")", name, shown(digits));
        return false;
    }
    return true;
}

/// "end FRAMES CHECKSUM": the frame count in decimal, the checksum in 16 hexadecimal digits.
bool readEndLine(std::string_view line, std::size_t& frames, std::uint64_t& sum) {
    // Skips "end ", which the caller has already matched, so the line is at least four characters
    // long.
    const std::string_view words = line.substr(4);
    const auto space = words.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view count = words.substr(0, space);
    const std::string_view hex = words.substr(space + 1);
    const auto [countEnd, countEc] = std::from_chars(count.data(), count.data() + count.size(), frames);
    const auto [hexEnd, hexEc] = std::from_chars(hex.data(), hex.data() + hex.size(), sum, 16);
    // The checksum must have exactly 16 digits, as finish() pads it: 0xab is written as
    // 00000000000000ab.
    return countEc == std::errc{} && countEnd == count.data() + count.size() && hexEc == std::errc{} &&
           hexEnd == hex.data() + hex.size() && hex.size() == 16;
}

}  // namespace

// Hashing in pieces gives the same result as hashing the whole, provided each call continues from
// the last hash. That is why the recorder can go line by line while the reader sums the text at
// once. The multiplication wraps modulo 2^64 by design of the hash.
std::uint64_t checksumOf(std::string_view bytes, std::uint64_t hash) {
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// If a key occurs twice, the first one wins. The pointer refers into `settings` and is invalid
// once that vector changes.
const std::string* InputRecording::setting(std::string_view key) const {
    for (const auto& [k, v] : settings)
        if (k == key) return &v;
    return nullptr;
}

std::optional<InputRecording> parseInputRecording(std::string_view text, const std::string& name,
                                                  const InputBindings& bindings, std::string& error) {
    std::string_view first;
    std::string_view body = text;
    if (!nextLine(body, first) || !checkHeader(first, name, error)) {
        // nextLine sets no message while checkHeader does, so an empty error means there was no
        // first line. This relies on the caller passing `error` in empty.
        if (error.empty()) error = fmt::format("{}: not an input recording (the file is empty)", name);
        return std::nullopt;
    }
    // The end line comes last and seals everything before it, so a cut or changed file is
    // told apart from a bad line before any line is read.
    if (text.empty() || text.back() != '\n') {
        error = fmt::format(
            "{}: truncated (it does not end with its end line; was the recording run cut off?)", name);
        return std::nullopt;
    }
    // Searching from size - 2 steps over the final newline to find the one before the last line.
    // If there is none, npos + 1 wraps to 0 and the header itself is taken as the last line, which
    // the "end " test then refuses.
    const std::size_t endStart = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view endLine = text.substr(endStart, text.size() - 1 - endStart);
    if (endLine.substr(0, 4) != "end ") {
        error = fmt::format("{}: truncated (no end line; was the recording run cut off?)", name);
        return std::nullopt;
    }
    std::size_t frameCount = 0;
    std::uint64_t sum = 0;
    if (!readEndLine(endLine, frameCount, sum)) {
        error = fmt::format("{}: damaged (its end line is not \"end FRAMES CHECKSUM\", got \"{}\")", name,
                            shown(endLine));
        return std::nullopt;
    }
    // The sum covers the header up to and including the newline before the end line, the same
    // bytes that writeLine() hashed.
    if (checksumOf(text.substr(0, endStart)) != sum) {
        error = fmt::format("{}: damaged (its checksum does not match its contents)", name);
        return std::nullopt;
    }

    InputRecording recording;
    // The lines between header and end line. With an 18-character header and the single line
    // "frame 0.5", endStart is 29 and the view is the 10 characters from 19, newline included. The
    // length cannot go below zero, since the end line has been shown not to be the header.
    std::string_view lines = text.substr(first.size() + 1, endStart - first.size() - 1);
    std::string_view line;
    int lineNo = 1;
    while (nextLine(lines, line)) {
        ++lineNo;
        LineReader r(line, bindings);
        const std::string_view word = r.word();
        std::string why;
        if (word == "set") {
            const std::string_view key = r.word();
            if (!recording.frames.empty()) why = "settings come before the first frame";
            if (key.empty()) why = "expected \"set KEY VALUE\"";
            // The value is the rest of the line, so it may contain spaces or be empty.
            if (why.empty()) recording.settings.emplace_back(std::string(key), std::string(r.restOfLine()));
        } else if (word == "frame") {
            InputRecording::Frame f;
            // Events of all frames share one vector; a frame stores its start and count. Two
            // events in the first frame and one in the second give (0, 2) and (2, 1).
            f.firstEvent = recording.events.size();
            if (r.number(f.seconds, 3600.0f, why) && f.seconds < 0.0f)
                why = "a frame cannot last less than 0 s";
            recording.frames.push_back(f);
        } else if (const KindWord* kind = kindOf(word)) {
            InputEvent e;
            if (recording.frames.empty()) why = "an event before the first frame";
            // A bad line may leave `e` half filled, so it is stored only after parseEvent
            // succeeds.
            if (why.empty() && parseEvent(*kind, r, e, why)) {
                recording.events.push_back(e);
                ++recording.frames.back().eventCount;
            }
        } else {
            why = fmt::format("unknown line \"{}\"", shown(word));
        }
        if (why.empty() && !r.atEnd()) why = fmt::format("extra text \"{}\"", shown(r.restOfLine()));
        if (!why.empty()) {
            error = fmt::format("{}:{}: {}", name, lineNo, why);
            return std::nullopt;
        }
    }
    // The checksum does not cover the end line, so its frame count is compared separately. lineNo
    // stands at the last line before it, hence lineNo + 1 in the message.
    if (recording.frames.size() != frameCount) {
        error = fmt::format("{}:{}: the end line counts {} frames, the file holds {}", name, lineNo + 1,
                            frameCount, recording.frames.size());
        return std::nullopt;
    }
    return recording;
}

std::optional<InputRecording> readInputRecording(const std::filesystem::path& file,
                                                 const InputBindings& bindings, std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Binary mode keeps line endings untouched, so the bytes hashed are those in the file and
    // their number matches file_size.
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = fmt::format("{}: cannot be read", name);
        return std::nullopt;
    }
    if (size > InputRecording::kMaxBytes) {
        error = fmt::format("{}: larger than the {} MiB a recording may have", name,
                            InputRecording::kMaxBytes >> 20);
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Fewer bytes than file_size reported means a failed read or a file that shrank meanwhile.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        error = fmt::format("{}: cannot be read", name);
        return std::nullopt;
    }
    return parseInputRecording(text, name, bindings, error);
}

// ---- InputRecorder --------------------------------------------------------------------------

std::unique_ptr<InputRecorder> InputRecorder::create(
    const std::filesystem::path& file, const InputBindings& bindings,
    std::span<const std::pair<std::string, std::string>> settings, std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->file_ = file;
    r->out_.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        error = fmt::format("{}: cannot be written", file.string());
        return nullptr;
    }
    // Copied in binding order, because a script axis event carries only an index and the file
    // needs the name.
    for (const AxisBinding& axis : bindings.axes)
        r->axisNames_.push_back(axis.name);
    r->line_ = fmt::format("{} {}\n", kMagic, InputRecording::kVersion);
    // The header and settings go through writeLine() so that they are part of the checksum.
    r->writeLine();
    for (const auto& [key, value] : settings) {
        r->line_ = fmt::format("set {} {}\n", key, value);
        r->writeLine();
    }
    return r;
}

InputRecorder::~InputRecorder() {
    if (!finished_) out_.flush();  // what was recorded stays readable as far as "truncated"
}

// Expects line_ to hold one complete line with its newline. Clearing it afterwards matters, since
// beginFrame and onInputEvent append to it. A failed write is not reported here; the stream keeps
// its error state until finish() tests it.
void InputRecorder::writeLine() {
    checksum_ = checksumOf(line_, checksum_);
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    line_.clear();
}

void InputRecorder::beginFrame(float seconds) {
    ++frames_;
    fmt::format_to(std::back_inserter(line_), "frame {}\n", seconds);
    writeLine();
}

// beginFrame must have been called before the first event, because the reader refuses an event
// line that precedes every frame line.
void InputRecorder::onInputEvent(const InputEvent& event) {
    if (finished_) return;
    // An axis index without a name cannot be written, and appendEvent would index past axisNames_;
    // such an event is left out.
    if ((event.kind == InputEventKind::ScriptAxis || event.kind == InputEventKind::ScriptClearAxis) &&
        (event.axis < 0 || static_cast<std::size_t>(event.axis) >= axisNames_.size()))
        return;
    appendEvent(line_, event, axisNames_);
    writeLine();
}

bool InputRecorder::finish(std::string& error) {
    if (finished_) return true;
    // From here on the destructor skips its flush and onInputEvent ignores further events.
    finished_ = true;
    line_ = fmt::format("end {} {:016x}\n", frames_, checksum_);
    // Written directly rather than through writeLine(), as the end line is not part of the
    // checksum it carries.
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    out_.close();
    // Tested after close(), which flushes the remaining bytes and can itself fail; errors from
    // earlier writes are still set on the stream too.
    if (!out_) {
        error = fmt::format("{}: cannot be written", file_.string());
        return false;
    }
    return true;
}

}  // namespace engine::input
