#pragma once
// One run of the game: content, store, runtime and services, the start scene, the frame loop,
// and an optional QA script driving it.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/FramePacer.h"
#include "app/Options.h"
#include "app/QaScript.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "engine/store/InstanceLock.h"
#include "engine/store/Store.h"

union SDL_Event;
struct SDL_WindowEvent;

namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace engine::input {
class InputService;
}
namespace engine::render {
class Window;
}
namespace engine::inspector {
class Inspector;
}

namespace app {

class Game final : public QaHost {
public:
    explicit Game(Options options);
    ~Game() override;

    /// Runs until the stop condition, the script's end or a quit; returns the exit code.
    int run();

    engine::Runtime& runtime() override { return *runtime_; }
    engine::Store& store() override { return *store_; }
    bool setKey(const std::string& code, bool down, std::string& error) override;
    bool setAxis(const std::string& name, float value, std::string& error) override;
    bool screenshot(const std::string& path, std::string& error) override;
    void setAutopilot(bool on) override;

private:
    bool start();
    void addServices();
    /// Reads --replay's recording and takes the run's settings from it; false after saying why.
    bool loadReplay();
    /// Seeds every random stream from one game seed and logs it.
    void seedGame();
    /// Starts writing --record's file; false after saying why.
    bool startRecording();
    void finishRecording();
    /// Starts SDL's controller and rumble subsystems, loads the mapping databases, opens the
    /// pads already attached (unless the devices are set aside) and logs what it found.
    void startControllers();
    /// Whether real devices are set aside: while replaying, and headless unless controllers may
    /// be read in the background (SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1).
    bool devicesIgnored() const;
    /// Opens the window (or the offscreen target) and its renderer; false after reporting why.
    bool openDisplay();
    /// Whether this run draws real pixels: the window, or headless with a screenshot to take.
    bool needsPixels() const;
    /// Whether SDL reached a real display (not a driver that draws nowhere).
    static bool hasRealDisplay();
    /// False after saying that no content folder was found, where it looked and how to set it.
    bool contentFolderFound() const;
    /// Feeds the frame's input: a replay's recorded events, then SDL's queue.
    void pumpEvents();
    /// Every SDL event of a windowed run goes through here.
    void handleEvent(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    /// Frees the pointer outside play: pause, focus lost, minimised, or a scene without a player.
    void updateCursorRelease();
    /// Sleeps until the next frame deadline where presenting does not wait by itself.
    void paceFrame();
    bool openStore();
    std::filesystem::path dataDirectory() const;
    /// Runs one frame; returns false when the game should stop.
    bool frame(float seconds);
    void reportSceneChange();
    /// Hands the fielded robot to its AI controls (autopilot on) or to the player's inputs, once
    /// the robot is in play.
    void applyAutopilot();
    /// Saves pending balances and checkpoints the store: at scene changes, where a short pause
    /// does not show.
    void safePoint();

    Options options_;
    std::unique_ptr<engine::InstanceLock> instanceLock_;
    std::unique_ptr<engine::ContentLibrary> content_;
    std::unique_ptr<engine::Store> store_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::input::InputService* input_ = nullptr;
    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::inspector::Inspector>
        inspector_;  // F1; made with the window, started on first use
    bool quitRequested_ = false;
    bool minimised_ = false;
    bool playerScene_ = false;
    bool autopilot_ = false;
    bool autopilotApplied_ = false;  ///< the fielded robot has the driver autopilot_ asks for
    std::optional<FramePacer> pacer_;
    std::optional<QaScript> script_;
    std::string lastScene_;
    const engine::Scene* lastSceneObject_ = nullptr;
    engine::Ref<engine::Node> sceneMarker_;  ///< a root of the scene last reported; empty once unloaded
    std::uint64_t seed_ = 0;
    std::unique_ptr<engine::input::InputRecorder> recorder_;
    std::optional<engine::input::InputRecording> replay_;
    std::size_t replayFrame_ = 0;
    bool controllersStarted_ = false;
    int exitCode_ = 0;
};

}  // namespace app
