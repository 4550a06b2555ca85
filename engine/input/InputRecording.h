#pragma once
// A run's input on file: the settings a replay needs (the game seed among them), then every
// frame's length and the input events applied in it, in order. The app writes one with
// --record and plays it back with --replay. The format is described in docs/replay-format.md.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"

namespace engine::input {

/// FNV-1a over `bytes`, continuing from `hash` (start from kChecksumSeed).
inline constexpr std::uint64_t kChecksumSeed = 0xcbf29ce484222325ull;
std::uint64_t checksumOf(std::string_view bytes, std::uint64_t hash = kChecksumSeed);

/// A recording read back whole.
struct InputRecording {
    /// The format version this game writes; files of a newer version are refused.
    static constexpr int kVersion = 1;
    /// Larger files are refused unread.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{512} << 20;

    struct Frame {
        float seconds = 0.0f;  ///< the frame's length, exactly as the recorded run used it
        std::size_t firstEvent = 0;
        std::size_t eventCount = 0;
    };

    std::vector<std::pair<std::string, std::string>> settings;  ///< in file order
    std::vector<Frame> frames;
    std::vector<InputEvent> events;

    /// The value of a setting, or null when the file has none.
    const std::string* setting(std::string_view key) const;
    std::span<const InputEvent> eventsOf(const Frame& frame) const {
        return {events.data() + frame.firstEvent, frame.eventCount};
    }
};

/// Reads and checks a recording. Axis names in it must name axes of `bindings` (scripted axis
/// events refer to them). On failure returns nullopt with `error` naming the file and what is
/// wrong: not a recording, a newer version, truncated (no end line), damaged (checksum), or the
/// line that cannot be read.
std::optional<InputRecording> readInputRecording(const std::filesystem::path& file,
                                                 const InputBindings& bindings, std::string& error);
std::optional<InputRecording> parseInputRecording(std::string_view text, const std::string& fileName,
                                                  const InputBindings& bindings, std::string& error);

/// Writes a recording while the run goes: the settings when created, then each frame as it
/// starts and each event as the input system applies it; finish() writes the end line. A run
/// that stops before finish() leaves a file that reads as truncated.
class InputRecorder final : public InputEventSink {
public:
    /// Opens `file` for writing; null with `error` when it cannot be. Setting keys are single
    /// words; values hold no line break.
    static std::unique_ptr<InputRecorder> create(
        const std::filesystem::path& file, const InputBindings& bindings,
        std::span<const std::pair<std::string, std::string>> settings, std::string& error);
    ~InputRecorder() override;

    /// Starts the next frame, of `seconds`; events from now on belong to it.
    void beginFrame(float seconds);
    void onInputEvent(const InputEvent& event) override;
    /// Writes the end line and closes the file; false with `error` when writing failed.
    bool finish(std::string& error);
    std::size_t frameCount() const { return frames_; }

private:
    InputRecorder() = default;
    void writeLine();

    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<std::string> axisNames_;
    std::string line_;  // reused for every line
    std::uint64_t checksum_ = kChecksumSeed;
    std::size_t frames_ = 0;
    bool finished_ = false;
};

}  // namespace engine::input
