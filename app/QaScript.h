#pragma once
// QA scripts: one command a line, run against the real game between frames.
//
//   wait S | frames N | click PATH | key CODE down|up | axis NAME VALUE
//   call PATH#Type.operation [ARG] | load SCENE | expect-scene NAME | expect-active PATH
//   expect-text PATH TEXT | set-int KEY V | set-string KEY V | expect-int KEY V
//   expect-string KEY V | screenshot FILE | quit
//
// Blank lines and lines starting with '#' are ignored. A failed expectation stops the script
// with "<file>:<line>: <what was expected and what was found>".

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
};

class QaScript {
public:
    enum class Status { Running, Finished, Quit, Failed };

    /// Reads and checks a script; returns nullopt with `error` naming the file and line.
    static std::optional<QaScript> load(const std::filesystem::path& file, std::string& error);
    static std::optional<QaScript> parse(const std::string& text, const std::string& fileName,
                                         std::string& error);

    /// Runs commands until one waits for frames; call once before each frame with that frame's
    /// real length (the frame that just ran).
    Status tick(QaHost& host, float frameSeconds);
    const std::string& failure() const { return failure_; }
    /// Whether any line of the script runs `command`.
    bool hasCommand(std::string_view command) const;

private:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;  ///< words; the last may be "the rest of the line"
        std::string text;               ///< the whole line, for messages
    };

    bool run(const Command& c, QaHost& host);
    bool fail(const Command& c, const std::string& message);

    std::string file_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    double waitSeconds_ = 0.0;
    long waitFrames_ = 0;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace app
