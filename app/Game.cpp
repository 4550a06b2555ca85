/*
 * Sets up storage, content, services and a display, then drives the frame loop until a limit, a
 * quit request or the script ends it. start does the set-up in an order where later steps use what
 * earlier ones made. run then repeats frame, which steps the runtime, notes a scene change and
 * ticks the script, followed by paceFrame. The parts meet in shared members: the event pump sets
 * quitRequested_ for the loop to read, and failures leave their result in exitCode_.
 */
#include "app/Game.h"

#include <algorithm>
#include <iostream>

#include "aiming/GimballedVehicleAutoAim.h"
#include "app/Registration.h"
#include "camera/vehicle/PlayerVehicleLink.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Interaction.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "engine/inspector/Inspector.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PhysicsSettings.h"
#include "engine/platform/OpenAddress.h"
#include "engine/platform/QuitRequest.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Window.h"
#include "engine/render/scene/RenderService.h"
#include "engine/store/InstanceLock.h"
#include "engine/ui/UiService.h"
#include "mechs/control/GeneralInput.h"
#include "shell/ZN_SaveData.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

Game::Game(Options options) : options_(std::move(options)) {}

Game::~Game() {
    inspector_.reset();  // it draws through the runtime's renderer and the window's context
    runtime_.reset();
    window_.reset();
    // Comes after the runtime is gone, so saves left pending by its teardown are still written.
    // store_ is null when start stopped before opening it, and safePoint would dereference it.
    if (store_) safePoint();
    // The members behind these global pointers are destroyed after this body ends, so the pointers
    // are cleared first.
    engine::Store::setCurrent(nullptr);
    engine::ContentLibrary::setCurrent(nullptr);
}

std::filesystem::path Game::dataDirectory() const {
    return options_.dataDir.empty() ? engine::defaultDataDirectory() : options_.dataDir;
}

bool Game::openStore() {
    const std::filesystem::path dir = dataDirectory();
    std::string error;
    // Taken before the database is opened, so that a second run on the same folder stops here.
    // Unlike a store that cannot be opened, a failed lock ends the start.
    instanceLock_ = engine::InstanceLock::acquire(dir, error);
    if (!instanceLock_) {
        std::cerr << "ironstride: " << error << "\n";
        return false;
    }
    store_ = engine::Store::open(dir / "player.db");
    if (!store_) {
        engine::log::error("Player data cannot be stored in {}; this run keeps it in memory only",
                           dir.string());
        // Later code dereferences store_ without a check, so the fallback has to supply one.
        store_ = engine::Store::openInMemory();
    }
    engine::Store::setCurrent(store_.get());
    engine::log::info("Player data: {}", store_->path().string());
    return true;
}

bool Game::start() {
    engine::log::setLevel(options_.logLevel);
    autopilot_ = options_.autopilot;
    if (!options_.script.empty()) {
        std::string error;
        // Loaded early because needsPixels asks the script whether it takes screenshots. A bad
        // script or an unknown scene name gives exit code 2, while a failed set-up step gives 1.
        script_ = QaScript::load(options_.script, error);
        if (!script_) {
            std::cerr << "ironstride: " << error << "\n";
            exitCode_ = 2;
            return false;
        }
    }
    registerAllTypes();
    content_ = std::make_unique<engine::ContentLibrary>(engine::ContentLibrary::defaultRoot());
    engine::ContentLibrary::setCurrent(content_.get());
    if (!openStore()) {
        exitCode_ = 1;
        return false;
    }
    runtime_ = std::make_unique<engine::Runtime>();
    // Headless runs are repeatable frame by frame, so a background load may not depend on how
    // fast this machine builds: it completes in the frame it starts, as a blocking load does.
    if (options_.headless) runtime_->setSceneLoadBudget(1e9);
    // Has to precede openDisplay and the pump below, which use the runtime's services and input_.
    addServices();
    if (needsPixels() && !openDisplay()) {
        exitCode_ = 1;
        return false;
    }
    // A headless run that draws has a window too, so the flag is tested as well.
    if (window_ && !options_.headless) {
        input_->system().openAttachedControllers();
        // Neither run nor frame polls SDL; window events arrive when the input system calls this
        // pump.
        input_->setPump([this](engine::input::InputSystem&) { pumpEvents(); });
        // Link buttons open the desktop's browser only in a windowed run.
        engine::platform::setAddressLauncher(engine::platform::systemBrowserLauncher());
    }
    if (!contentFolderFound()) {
        exitCode_ = 1;
        return false;
    }
    content_->registerScenes(*runtime_);

    const std::string scene = options_.scene.empty() ? "ZN_Splash" : options_.scene;
    // Checked apart from loading, so that a mistyped name is told from a scene that exists but
    // fails to load.
    if (!runtime_->hasScene(scene)) {
        std::cerr << "ironstride: --scene: no scene \"" << scene << "\" in " << content_->root().string()
                  << "\n";
        exitCode_ = 2;
        return false;
    }
    if (!runtime_->loadScene(scene)) {
        std::cerr << "ironstride: the scene \"" << scene << "\" has errors (see the log)\n";
        exitCode_ = 1;
        return false;
    }
    // Called before the first frame as well as after each one, so that playerScene_ is already set
    // when that frame applies the autopilot.
    reportSceneChange();
    return true;
}

bool Game::contentFolderFound() const {
    std::error_code ec;
    const std::filesystem::path root = content_->root();
    // The error_code overload does not throw; a folder that is missing or cannot be read simply
    // counts as not found.
    if (std::filesystem::is_directory(root / "scenes", ec)) return true;
    // When the variable is set, the message blames that folder alone; otherwise it lists the
    // places searched.
    if (const char* env = std::getenv("IRONSTRIDE_CONTENT"); env && *env) {
        std::cerr << "ironstride: IRONSTRIDE_CONTENT names \"" << root.string()
                  << "\", which is not the game's content folder (it has no scenes/ folder)\n";
        return false;
    }
    // On Linux this link leads to the running executable. If it cannot be read, ec is set and the
    // message uses a general phrase instead of a path.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::cerr << "ironstride: the content folder was not found: looked for content/scenes in "
              << (ec ? std::string("the executable's folder") : exe.parent_path().string()) << ", in "
              << std::filesystem::current_path(ec).string()
              << " and in every folder above them; run the game from its repository, or set "
                 "IRONSTRIDE_CONTENT to the content folder (IRONSTRIDE_CONTENT=/path/to/content)\n";
    return false;
}

bool Game::needsPixels() const {
    // A windowed run needs a display in any case. A headless one needs it only for a final
    // screenshot or a script with a screenshot command, and otherwise gets by without OpenGL.
    if (!options_.headless || !options_.screenshot.empty()) return true;
    return script_ && script_->hasCommand("screenshot");
}

bool Game::openDisplay() {
    engine::render::WindowSettings settings;
    settings.width = options_.width;
    settings.height = options_.height;
    settings.fullscreen = options_.fullscreen;
    if (options_.headless) {
        // Pixels without a display: SDL's offscreen driver renders through EGL.
        settings.hidden = true;
        settings.videoDriver = "offscreen";
        settings.vsync = false;
    }
    std::string error;
    window_ = engine::render::Window::create(settings, error);
    if (!window_) {
        std::cerr << "ironstride: cannot open " << (options_.headless ? "an offscreen target" : "a window")
                  << ": " << error << "\n";
        return false;
    }
    auto device = engine::render::GlRenderDevice::create(*window_, error);
    if (!device) {
        std::cerr << "ironstride: cannot start OpenGL: " << error << "\n";
        return false;
    }
    // Checked after the window is created, because SDL can name its driver only once video has
    // started. Headless runs chose the offscreen driver themselves and are exempt.
    if (!options_.headless && !hasRealDisplay()) {
        const char* display = std::getenv("DISPLAY");
        std::cerr << "ironstride: cannot open a window: "
                  << (display && *display ? "the display \"" + std::string(display) + "\" cannot be reached"
                                          : std::string("no display is set"))
                  << " (SDL fell back to its \"" << SDL_GetCurrentVideoDriver()
                  << "\" driver); check DISPLAY or WAYLAND_DISPLAY, or run with --headless\n";
        return false;
    }
    engine::log::info("Renderer: {}", window_->contextDescription());
    // The service takes over the device but only borrows the window, which is why the destructor
    // resets runtime_ before window_.
    auto* render = runtime_->addService(
        std::make_unique<engine::render::RenderService>(std::move(device), window_.get()));
    inspector_ = std::make_unique<engine::inspector::Inspector>(*runtime_, *window_, *render);
    return true;
}

bool Game::hasRealDisplay() {
    // SDL falls back to drivers that draw nowhere when no display can be reached (no DISPLAY,
    // or a stale one); a windowed run on them would never show anything and never end.
    const char* driver = SDL_GetCurrentVideoDriver();
    // No driver at all counts as no display.
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

void Game::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    // This and SDL_QUIT only set a flag. The loop in run reads it before its next frame, so the
    // current frame still completes.
    if (window_->closeRequested()) quitRequested_ = true;
}

void Game::handleEvent(const SDL_Event& e) {
    window_->handleEvent(e);
    // An event the inspector claims stops here, after the window has had it, and reaches neither
    // the game's input nor the switch below.
    if (inspector_ && inspector_->handleEvent(e)) return;
    input_->system().handleSdlEvent(e);
    switch (e.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
            // Key repeat is ignored, since holding F11 would otherwise keep flipping the mode.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_->toggleFullscreen();
            break;
        default:
            break;
    }
}

void Game::handleWindowEvent(const SDL_WindowEvent& e) {
    // Focus and visibility reach the running components, and the pointer is let go while the
    // window is away.
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            runtime_->setApplicationFocus(e.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Besides freeing the pointer, this makes paceFrame sleep by itself even with vsync
            // on.
            minimised_ = true;
            runtime_->setApplicationPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            minimised_ = false;
            runtime_->setApplicationPaused(false);
            break;
        default:
            break;
    }
    // frame makes the same call, because a pause through the time scale or a new scene raises no
    // window event.
    updateCursorRelease();
}

void Game::updateCursorRelease() {
    // The mouse aims only while a game is being played in a focused, shown window; everywhere
    // else (menus, the pause menu, another window) it is the player's pointer again.
    const bool playing = playerScene_ && engine::Time::timeScale() > 0.0f;
    // In a player scene at time scale 1, with the window focused and shown, all three terms are
    // false and the mouse stays with the game. Setting the time scale to 0 makes the first term
    // true and releases it.
    input_->system().setCursorReleased(!playing || !runtime_->applicationFocused() || minimised_);
}

void Game::paceFrame() {
    // Headless runs are not paced and go as fast as the machine allows.
    if (options_.headless || !window_) return;
    // Presenting waits for the display when vsync works and the window is shown; otherwise the
    // loop would spin a core, so it sleeps until the next frame deadline.
    if (window_->vsync() && !minimised_) return;
    // The cap is worked out on the first frame that needs it and then kept. If the display cannot
    // be found or queried, refresh is 0, and frameCapFor answers 60 unless maxFps is set.
    if (!pacer_) {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_->sdlWindow());
        const int refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        const double fps = frameCapFor(options_.maxFps, refresh);
        engine::log::info("Frame cap: {} frames per second", fps);
        pacer_.emplace(fps);
    }
    // After a stretch paced by vsync the stored deadline lies far in the past; the pacer then
    // starts over from now.
    pacer_->waitForNextFrame();
}

void Game::addServices() {
    // Key, controller and touch bindings: the player's own file in the data directory, else defaults.
    engine::input::BindingsResult bindings = engine::input::loadInputBindings(dataDirectory() / "input.json");
    // The runtime owns the service, so this plain pointer is good only until runtime_ is reset.
    input_ =
        runtime_->addService(std::make_unique<engine::input::InputService>(std::move(bindings.bindings)));
    runtime_->addService(std::make_unique<engine::ui::UiService>());
    runtime_->addService(
        std::make_unique<engine::PhysicsService>(engine::PhysicsSettings::worldSettingsOf(*content_)));
    std::unique_ptr<engine::audio::AudioDevice> device;
    if (options_.headless) {
        device = std::make_unique<engine::audio::NullAudioDevice>();
    } else {
        device = engine::audio::openAudioOutput().device;
    }
    runtime_->addService(std::make_unique<engine::audio::AudioService>(std::move(device)));
    // start calls openDisplay under the opposite condition, and that adds the real render service,
    // so a run gets one of the two and not both.
    if (!needsPixels()) {
        runtime_->addService(std::make_unique<engine::render::RenderService>(
            std::make_unique<engine::render::NullRenderDevice>(), nullptr));
    }
}

void Game::reportSceneChange() {
    if (runtime_->activeSceneName() == lastScene_) return;
    lastScene_ = runtime_->activeSceneName();
    playerScene_ = runtime_->findFirst<Halden::Skirmish::PlayerVehicleLink>(true) != nullptr;
    // The new scene has its own controls, so the autopilot setting must be applied to them again.
    autopilotApplied_ = false;
    engine::log::info("Active scene: {}", lastScene_);
    safePoint();
}

void Game::safePoint() {
    // Pending saves go first so that the checkpoint covers them.
    ZN_SaveData::Instance().savePending();
    store_->checkpoint();
}

void Game::setAutopilot(bool on) {
    // Only a real change asks for the setting to be applied again, and that happens at the start
    // of the next frame, not here.
    if (autopilot_ != on) autopilotApplied_ = false;
    autopilot_ = on;
}

void Game::applyAutopilot() {
    if (autopilotApplied_ || !playerScene_) return;
    // The player's controls keep their vehicle link (the camera and HUD follow it); their inputs
    // and the torso auto-aim stop, and the robot's AI controls take over.
    auto* link = runtime_->findFirst<Halden::Skirmish::PlayerVehicleLink>();
    // Leaving here or at the AI check below keeps autopilotApplied_ false, so the next frame tries
    // again.
    if (!link) return;
    engine::Node* controls = link->node();
    // The AI controls are looked up from the parent of the player's controls, under this exact
    // name.
    engine::Node* ai = controls->parent() ? controls->parent()->find("AIControls") : nullptr;
    if (!ai) return;
    for (const auto& c : controls->components()) {
        if (dynamic_cast<Halden::Skirmish::GeneralInput*>(c.get()) ||
            dynamic_cast<Halden::Skirmish::Mechs::GimballedVehicleAutoAim*>(c.get())) {
            // The same path serves both directions: with the autopilot off, the player's inputs
            // are enabled and the AI node is made inactive. It therefore runs once in a player
            // scene even if the autopilot was never asked for.
            c->setEnabled(!autopilot_);
        }
    }
    ai->setActive(autopilot_);
    autopilotApplied_ = true;
    engine::log::info("Autopilot {}", autopilot_ ? "on" : "off");
}

bool Game::frame(float seconds) {
    // Done ahead of the runtime's step, so that the right controls are active during this frame.
    applyAutopilot();
    runtime_->frame(seconds);
    reportSceneChange();
    updateCursorRelease();
    if (!script_) return true;
    // The script ticks last, so its commands act on the state this frame has left.
    switch (script_->tick(*this, seconds)) {
        case QaScript::Status::Running:
            return true;
        case QaScript::Status::Finished:
        case QaScript::Status::Quit:
            return false;
        case QaScript::Status::Failed:
            std::cerr << script_->failure() << "\n";
            engine::log::error("{}", script_->failure());
            exitCode_ = 1;
            return false;
    }
    // The cases above all return; this covers a value outside the enum.
    return false;
}

int Game::run() {
    if (!start()) return exitCode_;
    // A script's first commands run before the first frame.
    if (script_) {
        // No time has passed yet, hence 0. A script that finishes or quits in this tick ends the
        // run with code 0 before any frame.
        const QaScript::Status s = script_->tick(*this, 0.0f);
        if (s == QaScript::Status::Failed) {
            std::cerr << script_->failure() << "\n";
            return 1;
        }
        if (s != QaScript::Status::Running) return 0;
    }
    // Headless runs use a fixed frame time, so every run is repeatable; the window uses real time.
    using Clock = std::chrono::steady_clock;
    // Read after start, so that loading time does not count toward the first frame.
    auto last = Clock::now();
    double elapsed = 0.0;
    for (long n = 0;; ++n) {
        if (options_.frames && n >= *options_.frames) break;
        // The tolerance keeps a sum of frame times that ends less than a billionth of a second
        // short of the limit from costing one more frame.
        if (options_.seconds && elapsed + 1e-9 >= *options_.seconds) break;
        // With no limit and no script a headless run would never end. The scene is loaded by now,
        // so a final screenshot can still be taken.
        if (options_.headless && !options_.frames && !options_.seconds && !script_)
            break;  // nothing to run for
        if (quitRequested_ || engine::platform::quitRequested()) break;
        float dt = options_.frameTime;
        if (!options_.headless) {
            const auto now = Clock::now();
            // A stall of 3 seconds reaches the game as 0.1. elapsed adds up these clamped values,
            // so a limit in seconds counts game time, which can lag behind the clock.
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        if (!frame(dt)) break;
        elapsed += dt;
        paceFrame();
    }
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!screenshot(options_.screenshot.string(), error)) {
            std::cerr << "ironstride: --screenshot: " << error << "\n";
            // An earlier failure keeps its own exit code.
            if (exitCode_ == 0) exitCode_ = 1;
        }
    }
    return exitCode_;
}

bool Game::setKey(const std::string& code, bool down, std::string& error) {
    const std::optional<engine::input::KeyCode> parsed = engine::input::keyFromName(code);
    if (!parsed) {
        error = "unknown key code \"" + code + "\"";
        return false;
    }
    const engine::input::KeyCode key = *parsed;
    // Scripted keys go straight to the input system and would not reach the inspector's event
    // handler. Only the press toggles it; the release, or F1 without an inspector, is treated like
    // other keys.
    if (code == "F1" && down && inspector_) {
        // What pressing F1 in the window does, so that scripts can show the inspector too.
        inspector_->setVisible(!inspector_->visible());
        return true;
    }
    if (down) {
        input_->system().scripted().keyDown(key);
    } else {
        input_->system().scripted().keyUp(key);
    }
    return true;
}

bool Game::setAxis(const std::string& name, float value, std::string& error) {
    // Script words hold no spaces, so "Mouse_X" names the axis "Mouse X".
    std::string axis = name;
    // The name is tried as written first, so an axis that really contains an underscore is found
    // before underscores are turned into spaces.
    if (input_->system().bindings().findAxis(axis) == nullptr)
        std::replace(axis.begin(), axis.end(), '_', ' ');
    if (input_->system().bindings().findAxis(axis) == nullptr) {
        // Quotes the name as the script wrote it, not the altered copy.
        error = "unknown axis \"" + name + "\"";
        return false;
    }
    input_->system().scripted().setAxis(axis, value);
    return true;
}

bool Game::screenshot(const std::string& path, std::string& error) {
    if (auto* source = runtime_->service<engine::ScreenshotSource>())
        return source->saveScreenshot(path, error);
    error = "no renderer to take a screenshot of " + path;
    return false;
}

}  // namespace app
