#pragma once
// QA scripts: one command a line, run against the real game between frames.
//
//   wait S            S seconds of frame time, 0 to 3600
//   frames N          N frames, 0 to 1000000
//   click PATH        presses the button at PATH through the UI hit test at its centre
//   key CODE down|up
//   axis NAME VALUE   VALUE from -1000 to 1000
//   call PATH#Type.operation [ARG] | load SCENE | expect-scene NAME
//   expect-active PATH | expect-inactive PATH | expect-text PATH TEXT (the node must be active)
//   set-active PATH on|off   switches a node on or off (a level's enemies, for a test of the clock)
//   set-int KEY V | expect-int KEY V   V a 32-bit whole number
//   set-string KEY V | expect-string KEY V | screenshot FILE | quit
//   autopilot on|off  the AI drives the player's robot (or hands it back)
//
// Blank lines and lines starting with '#' are ignored. Every argument is checked when the script
// is read, so a bad one rejects the script before the game starts. A failed expectation stops
// the script with "<file>:<line>: <what was expected and what was found>".

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
class Store;
}  // namespace engine

namespace app {

/// What a script drives; the game implements it.
class QaHost {
public:
    virtual ~QaHost() = default;
    virtual engine::Runtime& runtime() = 0;
    virtual engine::Store& store() = 0;
    virtual bool setKey(const std::string& code, bool down, std::string& error) = 0;
    virtual bool setAxis(const std::string& name, float value, std::string& error) = 0;
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    /// On: the AI drives the player's robot at the level's enemies; off: the player does.
    virtual void setAutopilot(bool on) = 0;
};

class QaScript {
public:
    enum class Status { Running, Finished, Quit, Failed };

    /// Scripts larger than this are refused unread.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    /// Reads and checks a script; returns nullopt with `error` naming the file and line.
    static std::optional<QaScript> load(const std::filesystem::path& file, std::string& error);
    static std::optional<QaScript> parse(std::string_view text, const std::string& fileName,
                                         std::string& error);

    /// Runs commands until one waits for frames; call once before each frame with that frame's
    /// real length (the frame that just ran).
    Status tick(QaHost& host, float frameSeconds);
    const std::string& failure() const { return failure_; }
    /// Whether any line of the script runs `command`.
    bool hasCommand(std::string_view command) const;

    struct Spec;
    /// One line, with its arguments already in their final types.
    struct Command {
        const Spec* spec = nullptr;
        int line = 0;
        std::string text;                ///< the line, escaped for messages
        std::vector<std::string> words;  ///< word arguments; the last may be "the rest of the line"
        double seconds = 0.0;
        long frames = 0;
        float value = 0.0f;
        int integer = 0;
        bool down = false;
    };

private:
    bool fail(const Command& c, const std::string& message);

    bool runWait(const Command& c, QaHost& host);
    bool runFrames(const Command& c, QaHost& host);
    bool runQuit(const Command& c, QaHost& host);
    bool runClick(const Command& c, QaHost& host);
    bool runKey(const Command& c, QaHost& host);
    bool runAxis(const Command& c, QaHost& host);
    bool runAutopilot(const Command& c, QaHost& host);
    bool runCall(const Command& c, QaHost& host);
    bool runLoad(const Command& c, QaHost& host);
    bool runExpectScene(const Command& c, QaHost& host);
    bool runExpectActive(const Command& c, QaHost& host);
    bool runExpectInactive(const Command& c, QaHost& host);
    bool runSetActive(const Command& c, QaHost& host);
    bool runExpectText(const Command& c, QaHost& host);
    bool runSetInt(const Command& c, QaHost& host);
    bool runSetString(const Command& c, QaHost& host);
    bool runExpectInt(const Command& c, QaHost& host);
    bool runExpectString(const Command& c, QaHost& host);
    bool runScreenshot(const Command& c, QaHost& host);

    /// The command table: name, argument kinds and the member that runs it; null when unknown.
    static const Spec* findSpec(std::string_view name);
    static bool parseLine(std::string_view line, Command& c, std::string& error);

    std::string file_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    double waitSeconds_ = 0.0;
    long waitFrames_ = 0;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace app
