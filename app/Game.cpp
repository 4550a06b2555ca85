/*
 * Runs the whole program: it assembles the runtime and its services, loads the first scene, loops
 * over frames and turns the outcome into an exit code. run calls start, then frame until a limit,
 * a quit, the end of a replay or a script stops it. Input arrives through pumpEvents, which is set
 * as the input service's pump and feeds it replayed and live events. The stages share options_,
 * and loadReplay overwrites parts of it, so a replay must be read before the seed, display and
 * scene are settled.
 */
#include "app/Game.h"

#include <algorithm>
#include <iostream>

#include "aiming/GimballedVehicleAutoAim.h"
#include "app/Numbers.h"
#include "app/Registration.h"
#include "app/StateHash.h"
#include "camera/vehicle/PlayerVehicleLink.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Interaction.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ControllerMappings.h"
#include "engine/input/InputService.h"
#include "engine/inspector/Inspector.h"
#include "engine/nav/NavigationService.h"
#include "engine/net/CurlWebRequests.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PhysicsSettings.h"
#include "engine/platform/OpenAddress.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/QuitRequest.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Window.h"
#include "engine/render/scene/RenderService.h"
#include "engine/store/InstanceLock.h"
#include "engine/ui/UiService.h"
#include "mechs/control/GeneralInput.h"
#include "shell/ZN_GraphicSetting.h"
#include "shell/ZN_SaveData.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

Game::Game(Options options) : options_(std::move(options)) {}

Game::~Game() {
    // The recorder is the input system's event sink, and input_ points to a service owned by
    // runtime_, so the recording must be closed while the runtime still exists.
    finishRecording();
    inspector_.reset();  // it draws through the runtime's renderer and the window's context
    runtime_.reset();    // closes the controllers before their subsystem stops
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    window_.reset();
    // Runs after the runtime is gone, so data that components leave pending while being destroyed
    // is still written. store_ is null when start ended before opening it.
    if (store_) safePoint();
    // The current store and content library are global pointers to objects this class owns; they
    // are cleared before those members are destroyed.
    engine::Store::setCurrent(nullptr);
    engine::ContentLibrary::setCurrent(nullptr);
}

std::filesystem::path Game::dataDirectory() const {
    return options_.dataDir.empty() ? engine::defaultDataDirectory() : options_.dataDir;
}

// The directory lock comes before the database is opened, so two runs do not share one player.db.
// Failing to get the lock ends the run, while a database that cannot be opened only costs
// persistence: an in-memory store takes its place, so later code can rely on store_ being set.
bool Game::openStore() {
    const std::filesystem::path dir = dataDirectory();
    std::string error;
    instanceLock_ = engine::InstanceLock::acquire(dir, error);
    if (!instanceLock_) {
        std::cerr << "ironstride: " << error << "\n";
        return false;
    }
    store_ = engine::Store::open(dir / "player.db");
    if (!store_) {
        engine::log::error("Player data cannot be stored in {}; this run keeps it in memory only",
                           dir.string());
        store_ = engine::Store::openInMemory();
    }
    engine::Store::setCurrent(store_.get());
    engine::log::info("Player data: {}", store_->path().string());
    return true;
}

// Brings the game up in dependency order and stops at the first failure, leaving the reason in
// exitCode_. Code 2 means that something named by the options cannot be used (script, replay or
// scene name); code 1 means that the data directory, display, content, recording file or scene
// load failed.
bool Game::start() {
    engine::log::setLevel(options_.logLevel);
    autopilot_ = options_.autopilot;
    if (!options_.script.empty()) {
        std::string error;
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
    // Headless, recorded and replayed runs are repeatable frame by frame, so a background load may
    // not depend on how fast this machine builds: it completes in the frame it starts, as a
    // blocking load does.
    if (options_.headless || !options_.record.empty() || !options_.replay.empty())
        runtime_->setSceneLoadBudget(1e9);
    addServices();
    // Needs the bindings of the input service, so it follows addServices. It precedes seedGame and
    // openDisplay because it replaces the seed and the window size they read.
    if (!options_.replay.empty() && !loadReplay()) {
        exitCode_ = 2;
        return false;
    }
    seedGame();
    if (needsPixels() && !openDisplay()) {
        exitCode_ = 1;
        return false;
    }
    if (!contentFolderFound()) {
        exitCode_ = 1;
        return false;
    }
    // Must be set before startControllers, which opens the attached controllers only when devices
    // are not ignored.
    input_->system().setDevicesIgnored(devicesIgnored());
    startControllers();
    input_->setPump([this](engine::input::InputSystem&) { pumpEvents(); });
    // Link buttons open the desktop's browser only in a windowed run.
    if (window_ && !options_.headless)
        engine::platform::setAddressLauncher(engine::platform::systemBrowserLauncher());
    content_->registerScenes(*runtime_);
    // The player's graphics tier holds from the first frame, not only once the settings are shown.
    ZN_GraphicSetting::applyStoredTier();

    const std::string scene = options_.scene.empty() ? "ZN_Splash" : options_.scene;
    // Checked apart from loading, so a mistyped name gives code 2 and a scene that exists but
    // fails to load gives code 1.
    if (!runtime_->hasScene(scene)) {
        std::cerr << "ironstride: --scene: no scene \"" << scene << "\" in " << content_->root().string()
                  << "\n";
        exitCode_ = 2;
        return false;
    }
    // Starts once the seed, size, scene and autopilot are final, since they are written as the
    // recording's settings, and before the scene is loaded.
    if (!options_.record.empty() && !startRecording()) {
        exitCode_ = 1;
        return false;
    }
    if (!runtime_->loadScene(scene)) {
        std::cerr << "ironstride: the scene \"" << scene << "\" has errors (see the log)\n";
        exitCode_ = 1;
        return false;
    }
    // Called here so that the first frame's applyAutopilot already knows whether this scene has a
    // player vehicle.
    reportSceneChange();
    return true;
}

// Reads the recording and checks each setting before changing options_, so a refused file leaves
// the options as they were. On success the seed, size, scene and autopilot come from the file and
// override the command line.
bool Game::loadReplay() {
    std::string error;
    replay_ = engine::input::readInputRecording(options_.replay, input_->system().bindings(), error);
    const std::string file = printable(options_.replay.string(), 200);
    // Drops the replay as well as reporting the reason. Other methods test replay_ to learn
    // whether the run is a replay, so it may stay set only for an accepted recording.
    const auto refuse = [&](const std::string& why) {
        std::cerr << "ironstride: --replay: " << why << "\n";
        replay_.reset();
        return false;
    };
    if (!replay_) return refuse(printable(error, 400));
    // The recorded run's settings decide this one, so the replay starts where the recording did.
    const auto number = [&](const char* key, long long min, long long max) -> std::optional<long long> {
        const std::string* text = replay_->setting(key);
        std::string why = "missing";
        const std::optional<long long> v = text ? parseWhole(*text, min, max, why) : std::nullopt;
        // The message is complete before refuse runs; text points into replay_, which refuse
        // resets.
        if (!v) refuse(file + ": the setting \"" + key + "\" is " + (text ? "wrong: " + why : why));
        return v;
    };
    const auto seed = number("seed", 0, INT64_MAX);
    // Return at once after each failed number: replay_ is already empty, and the next lookup would
    // read through it.
    if (!seed) return false;
    const auto width = number("width", 160, 7680);
    if (!width) return false;
    const auto height = number("height", 120, 4320);
    if (!height) return false;
    const std::string* scene = replay_->setting("scene");
    const std::string* autopilot = replay_->setting("autopilot");
    if (!scene || scene->empty()) return refuse(file + ": the setting \"scene\" is missing");
    if (!autopilot || (*autopilot != "on" && *autopilot != "off"))
        return refuse(file + ": the setting \"autopilot\" must be on or off");
    options_.seed = static_cast<std::uint64_t>(*seed);
    options_.width = static_cast<int>(*width);
    options_.height = static_cast<int>(*height);
    options_.scene = *scene;
    autopilot_ = *autopilot == "on";
    engine::log::info("Replaying {}: {} frames", file, replay_->frames.size());
    return true;
}

// Picks the seed by precedence: an explicit one, which includes a replay's, then the fixed
// headless one, then a random draw. It must run before the first scene load, so that random
// numbers drawn while loading come from the seeded sequence.
void Game::seedGame() {
    // Headless runs repeat by default; a played game draws its seed, and logs it so the run can
    // be repeated with --seed.
    constexpr std::uint64_t kHeadlessSeed = 1;
    if (options_.seed) {
        seed_ = *options_.seed;
    } else if (options_.headless) {
        seed_ = kHeadlessSeed;
    } else {
        // The mask keeps 31 bits, so the seed is between 0 and 2147483647 and fits the range
        // loadReplay accepts; a draw of 0xF0000001 becomes 0x70000001.
        seed_ = std::random_device{}() & 0x7fffffffu;
    }
    engine::Random::seed(seed_);
    engine::log::info("Game seed: {}", seed_);
}

// Writes the settings that loadReplay requires, under the same keys; a key added or renamed here
// needs the same change there. The default scene is written by name because loadReplay refuses an
// empty one.
bool Game::startRecording() {
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"seed", std::to_string(seed_)},
        {"scene", options_.scene.empty() ? "ZN_Splash" : options_.scene},
        {"width", std::to_string(options_.width)},
        {"height", std::to_string(options_.height)},
        {"autopilot", autopilot_ ? "on" : "off"},
    };
    std::string error;
    recorder_ =
        engine::input::InputRecorder::create(options_.record, input_->system().bindings(), settings, error);
    if (!recorder_) {
        std::cerr << "ironstride: --record: " << printable(error, 400) << "\n";
        return false;
    }
    // The input system is given a plain pointer, so finishRecording detaches it before destroying
    // the recorder.
    input_->system().setEventSink(recorder_.get());
    engine::log::info("Recording input to {}", printable(options_.record.string(), 200));
    return true;
}

// Can be called repeatedly: once recorder_ is empty it does nothing. run calls it so that a write
// failure can still reach the exit code, and the destructor calls it for runs that ended before
// that point, such as a failed scene load.
void Game::finishRecording() {
    if (!recorder_) return;
    input_->system().setEventSink(nullptr);
    std::string error;
    if (!recorder_->finish(error)) {
        std::cerr << "ironstride: --record: " << printable(error, 400) << "\n";
        // Only a zero code is replaced, so an earlier failure keeps its own code.
        if (exitCode_ == 0) exitCode_ = 1;
    } else {
        engine::log::info("Recorded {} frames to {}", recorder_->frameCount(),
                          printable(options_.record.string(), 200));
    }
    recorder_.reset();
}

// A replay shuts live devices out, because their input would mix with the recorded events. A
// headless run ignores them too, unless SDL's background events hint is on; an unset hint counts
// as off.
bool Game::devicesIgnored() const {
    if (replay_) return true;
    return options_.headless && !SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE);
}

// Controllers are optional: a failure here is logged and the game goes on without them. Rumble is
// started separately, so losing it does not cost the controllers.
void Game::startControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::log::warn("Game controllers cannot be used: {}", SDL_GetError());
        return;
    }
    controllersStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        engine::log::warn("Controller rumble is unavailable: {}", SDL_GetError());
    // The game's own database first, then the player's file, whose mappings replace ours.
    std::string sources;
    int mappings = 0;
    // Adds one file's mappings to the total and to the list in the log line. A file that cannot be
    // loaded gives a warning and the next one is still tried.
    const auto load = [&](const std::filesystem::path& file) {
        const engine::input::MappingLoad r = engine::input::loadControllerMappings(file);
        if (!r.ok()) {
            engine::log::warn("Controller mappings: {}", r.error);
            return;
        }
        mappings += r.loaded;
        sources +=
            fmt::format("{}{}: {}", sources.empty() ? "" : ", ", printable(file.string(), 200), r.loaded);
    };
    load(content_->root() / "gamecontrollerdb.txt");
    if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && *file) load(file);
    engine::input::InputSystem& input = input_->system();
    if (!input.devicesIgnored()) input.openAttachedControllers();
    engine::log::info("Game controllers: {} connected, {} mappings loaded ({}){}", input.controllerCount(),
                      mappings, sources.empty() ? "none" : sources,
                      replay_                  ? "; the replay stands in for them"
                      : input.devicesIgnored() ? "; headless runs read them only with "
                                                 "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1"
                                               : "");
}

// Takes a scenes folder as proof of the content root. The two messages differ because a root set
// through the environment variable was named by the user, while otherwise the places searched are
// listed.
bool Game::contentFolderFound() const {
    std::error_code ec;
    const std::filesystem::path root = content_->root();
    if (std::filesystem::is_directory(root / "scenes", ec)) return true;
    if (const char* env = std::getenv("IRONSTRIDE_CONTENT"); env && *env) {
        std::cerr << "ironstride: IRONSTRIDE_CONTENT names \"" << root.string()
                  << "\", which is not the game's content folder (it has no scenes/ folder)\n";
        return false;
    }
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the executable's path could not be read, ec is set and a general phrase stands in for it.
    std::cerr << "ironstride: the content folder was not found: looked for content/scenes in "
              << (ec ? std::string("the executable's folder") : exe.parent_path().string()) << ", in "
              << std::filesystem::current_path(ec).string()
              << " and in every folder above them; run the game from its repository, or set "
                 "IRONSTRIDE_CONTENT to the content folder (IRONSTRIDE_CONTENT=/path/to/content)\n";
    return false;
}

// Decides between two ways of getting a render service: when false, addServices adds one with a
// null device; when true, openDisplay adds the real one. Both callers must get the same answer, or
// the runtime would have two render services or none. A headless run needs pixels only for a
// screenshot, asked for by option or by script.
bool Game::needsPixels() const {
    if (!options_.headless || !options_.screenshot.empty()) return true;
    return script_ && script_->hasCommand("screenshot");
}

// Opens the window, or a hidden offscreen target for headless runs, then creates the OpenGL
// device, the render service and the inspector. A failure prints its reason and returns false,
// which start turns into exit code 1.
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
    // Can only be asked once the window exists, because SDL settles on its video driver while
    // creating it. Headless runs skip the check, having chosen the offscreen driver on purpose.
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
    // The service takes ownership of the device but only a plain pointer to the window, so window_
    // must outlive runtime_.
    auto* render = runtime_->addService(
        std::make_unique<engine::render::RenderService>(std::move(device), window_.get()));
    inspector_ = std::make_unique<engine::inspector::Inspector>(*runtime_, *window_, *render);
    return true;
}

bool Game::hasRealDisplay() {
    // SDL falls back to drivers that draw nowhere when no display can be reached (no DISPLAY,
    // or a stale one); a windowed run on them would never show anything and never end.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

void Game::pumpEvents() {
    // run sets replayFrame_ before each frame, so the events applied here belong to the frame
    // being played. The bounds test covers a recording with no frames.
    if (replay_ && replayFrame_ < replay_->frames.size()) {
        for (const engine::input::InputEvent& e : replay_->eventsOf(replay_->frames[replayFrame_]))
            input_->system().apply(e);
    }
    SDL_Event e;
    // SDL is polled during a replay too; otherwise closing the window or quitting would go
    // unnoticed.
    while (SDL_PollEvent(&e))
        handleEvent(e);
    if (window_ && window_->closeRequested()) quitRequested_ = true;
}

void Game::handleEvent(const SDL_Event& e) {
    if (options_.headless) {
        // No window to look after: only controllers (when allowed) and a quit (Ctrl-C) count.
        if (e.type == SDL_QUIT) quitRequested_ = true;
        input_->system().handleSdlEvent(e);
        return;
    }
    window_->handleEvent(e);
    // An event the inspector takes goes no further: neither the game's input nor the switch below
    // sees it.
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
            // The repeat test makes a held F11 toggle once instead of flickering between the two
            // modes.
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
            // The flag outlasts this event: paceFrame reads it to sleep even with vsync on, and
            // updateCursorRelease reads it to free the pointer.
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
    // Applied right away as well as after each frame, so the pointer is free as soon as the window
    // loses focus.
    updateCursorRelease();
}

void Game::updateCursorRelease() {
    // The mouse aims only while a game is being played in a focused, shown window; everywhere
    // else (menus, the pause menu, another window) it is the player's pointer again.
    const bool playing = playerScene_ && engine::Time::timeScale() > 0.0f;
    input_->system().setCursorReleased(!playing || !runtime_->applicationFocused() || minimised_);
}

void Game::paceFrame() {
    if (options_.headless || !window_) return;
    // Presenting waits for the display when vsync works and the window is shown; otherwise the
    // loop would spin a core, so it sleeps until the next frame deadline.
    if (window_->vsync() && !minimised_) return;
    // Created on first need, so a run with working vsync that is never minimised has no pacer. The
    // cap is then fixed for the run.
    if (!pacer_) {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_->sdlWindow());
        // A display that cannot be queried gives 0, which frameCapFor turns into 60 unless maxFps
        // is set. With maxFps at 0 a 144 Hz display gives 144, and with maxFps at 30 the cap is
        // 30.
        const int refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        const double fps = frameCapFor(options_.maxFps, refresh);
        engine::log::info("Frame cap: {} frames per second", fps);
        pacer_.emplace(fps);
    }
    pacer_->waitForNextFrame();
}

// Builds the services before any scene is loaded. Their order matters, as the notes below say:
// input comes before web requests, and navigation after physics. The runtime owns them; input_ is
// kept as a plain pointer for direct use.
void Game::addServices() {
    // Key, controller and touch bindings: the player's own file in the data directory, else defaults.
    engine::input::BindingsResult bindings = engine::input::loadInputBindings(dataDirectory() / "input.json");
    input_ =
        runtime_->addService(std::make_unique<engine::input::InputService>(std::move(bindings.bindings)));
    runtime_->addService(std::make_unique<engine::ui::UiService>());
    // Finished web requests reach their callbacks here, after the frame's input and before any
    // component updates.
    runtime_->addService(std::make_unique<engine::net::CurlWebRequests>());
    // Physics settings come from the content, and a thread count given in the options replaces the
    // one found there.
    engine::physics::WorldSettings world = engine::PhysicsSettings::worldSettingsOf(*content_);
    if (options_.physicsThreads) world.threadCount = *options_.physicsThreads;
    runtime_->addService(std::make_unique<engine::PhysicsService>(world));
    // After physics: a level switched on in a frame has its meshes built at the next frame's start.
    runtime_->addService(std::make_unique<engine::NavigationService>());
    std::unique_ptr<engine::audio::AudioDevice> device;
    if (options_.headless) {
        device = std::make_unique<engine::audio::NullAudioDevice>();
    } else {
        device = engine::audio::openAudioOutput().device;
    }
    runtime_->addService(std::make_unique<engine::audio::AudioService>(std::move(device)));
    if (!needsPixels()) {
        runtime_->addService(std::make_unique<engine::render::RenderService>(
            std::make_unique<engine::render::NullRenderDevice>(), nullptr));
    }
}

// Compares the active scene with the last one seen and, on a new load, refreshes what is
// remembered about it. Called after start's load and after every frame, so it also catches scenes
// that the game loads itself.
void Game::reportSceneChange() {
    // Every load counts, a reload of the same scene (a level retried) too: a load replaces the
    // scene and destroys its roots, so the root remembered from the last one is gone.
    const engine::Scene* scene = runtime_->activeScene();
    engine::Node* root = scene && scene->rootCount() ? scene->root(0) : nullptr;
    // With a root, the load is the same while the scene object matches and the remembered root is
    // alive: retrying a level destroys that root, so it counts as new even under the same name. A
    // scene without roots has no such marker and is compared by name.
    const bool sameLoad = scene == lastSceneObject_ && (root ? static_cast<bool>(sceneMarker_)
                                                             : runtime_->activeSceneName() == lastScene_);
    if (sameLoad) return;
    lastSceneObject_ = scene;
    sceneMarker_ = engine::Ref<engine::Node>(root);
    lastScene_ = runtime_->activeSceneName();
    playerScene_ = runtime_->findFirst<Halden::Skirmish::PlayerVehicleLink>(true) != nullptr;
    // The new scene's controls start in their authored state, so the autopilot choice must be
    // applied to them again.
    autopilotApplied_ = false;
    safePoint();
    // Memory at each load is measured at the same point of every run, so long runs (the soak)
    // compare like with like.
    if (const auto memory = engine::platform::processMemory()) {
        engine::log::info("Active scene: {} (heap in use {} kB, resident {} kB)", lastScene_,
                          memory->heapInUseKb, memory->residentKb);
    } else {
        engine::log::info("Active scene: {}", lastScene_);
    }
}

// Pending save data goes into the store first, so that the checkpoint covers it. Needs an open
// store; start opens one before the first scene load, and the destructor tests for it.
void Game::safePoint() {
    ZN_SaveData::Instance().savePending();
    store_->checkpoint();
}

// Only records the wish; applyAutopilot carries it out at the start of the next frame. Setting the
// current value again does not touch the scene.
void Game::setAutopilot(bool on) {
    if (autopilot_ != on) autopilotApplied_ = false;
    autopilot_ = on;
}

// Works once per load or change of the switch. If the player link or the AI node is not found,
// autopilotApplied_ stays false and the next frame tries again.
void Game::applyAutopilot() {
    if (autopilotApplied_ || !playerScene_) return;
    // The player's controls keep their vehicle link (the camera and HUD follow it); their inputs
    // and the torso auto-aim stop, and the robot's AI controls take over.
    auto* link = runtime_->findFirst<Halden::Skirmish::PlayerVehicleLink>();
    if (!link) return;
    engine::Node* controls = link->node();
    engine::Node* ai = controls->parent() ? controls->parent()->find("AIControls") : nullptr;
    if (!ai) return;
    for (const auto& c : controls->components()) {
        if (dynamic_cast<Halden::Skirmish::GeneralInput*>(c.get()) ||
            dynamic_cast<Halden::Skirmish::Mechs::GimballedVehicleAutoAim*>(c.get())) {
            // Written for both directions: with the autopilot off, the player's inputs are enabled
            // and the AI node is deactivated below.
            c->setEnabled(!autopilot_);
        }
    }
    ai->setActive(autopilot_);
    autopilotApplied_ = true;
    engine::log::info("Autopilot {}", autopilot_ ? "on" : "off");
}

// The autopilot is settled first so that this frame's updates already run with the right controls.
// The scene is checked after the runtime's step because a load may happen within it, and the
// script ticks last, seeing the finished frame. Returns false to end the run; of the script's
// endings, only a failure changes the exit code.
bool Game::frame(float seconds) {
    applyAutopilot();
    runtime_->frame(seconds);
    reportSceneChange();
    updateCursorRelease();
    if (!script_) return true;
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
    return false;
}

// Frames are limited by count, by game time, by the length of the replay, by a quit or by the
// script, whichever comes first. A headless run with none of these limits set plays no frames,
// since nobody could close it from a window.
int Game::run() {
    if (!start()) return exitCode_;
    // A script's first commands run before the first frame.
    if (script_) {
        const QaScript::Status s = script_->tick(*this, 0.0f);
        if (s == QaScript::Status::Failed) {
            std::cerr << script_->failure() << "\n";
            return 1;
        }
        if (s != QaScript::Status::Running) return 0;
    }
    // Headless runs use a fixed frame time, so every run is repeatable; the window uses real time.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double elapsed = 0.0;
    for (long n = 0;; ++n) {
        if (options_.frames && n >= *options_.frames) break;
        // The small tolerance absorbs rounding in the sum: 9.9999999999 of 10 seconds counts as
        // reached instead of costing one more frame. elapsed adds up the steps given to the game,
        // not wall time.
        if (options_.seconds && elapsed + 1e-9 >= *options_.seconds) break;
        if (options_.headless && !options_.frames && !options_.seconds && !script_ && !replay_)
            break;  // nothing to run for
        if (replay_ && static_cast<std::size_t>(n) >= replay_->frames.size()) break;
        if (quitRequested_ || engine::platform::quitRequested()) break;
        float dt = options_.frameTime;
        if (!options_.headless) {
            const auto now = Clock::now();
            // A long stall is cut to a tenth of a second, so a 2 second hitch moves the game on by
            // 0.1 and not by one huge step.
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
            last = now;
        }
        if (replay_) {
            replayFrame_ = static_cast<std::size_t>(n);
            // The recorded step replaces the measured one in a window too, because a different
            // step would make the game diverge from the recording.
            dt = replay_->frames[replayFrame_].seconds;
        }
        // Placed after dt is final and before the frame pumps its events, so that both are stored
        // under the right frame.
        if (recorder_) recorder_->beginFrame(dt);
        if (!frame(dt)) break;
        elapsed += dt;
        paceFrame();
    }
    // Done here and not left to the destructor, which runs too late to affect the returned code.
    finishRecording();
    engine::log::info("State hash: {:016x}", stateHash(*runtime_));
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!screenshot(options_.screenshot.string(), error)) {
            std::cerr << "ironstride: --screenshot: " << error << "\n";
            if (exitCode_ == 0) exitCode_ = 1;
        }
    }
    return exitCode_;
}

// Presses or releases a key for a script, by key name. It refuses during a replay, where extra
// input would alter the recorded run, and on an unknown name; error then says why.
bool Game::setKey(const std::string& code, bool down, std::string& error) {
    if (replay_) {
        error = "the input comes from the replay; a script cannot press keys while replaying";
        return false;
    }
    const std::optional<engine::input::KeyCode> parsed = engine::input::keyFromName(code);
    if (!parsed) {
        error = "unknown key code \"" + code + "\"";
        return false;
    }
    const engine::input::KeyCode key = *parsed;
    // Only the press toggles, so a press and release pair flips the inspector once. Without an
    // inspector, F1 goes to the game like another key.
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
    if (replay_) {
        error = "the input comes from the replay; a script cannot move axes while replaying";
        return false;
    }
    // Script words hold no spaces, so "Mouse_X" names the axis "Mouse X".
    std::string axis = name;
    // The name is tried as given first, so an axis with a real underscore in its name can still be
    // reached. "Mouse_X" fails that lookup, becomes "Mouse X" and is looked up again; the error
    // quotes the script's own spelling.
    if (input_->system().bindings().findAxis(axis) == nullptr)
        std::replace(axis.begin(), axis.end(), '_', ' ');
    if (input_->system().bindings().findAxis(axis) == nullptr) {
        error = "unknown axis \"" + name + "\"";
        return false;
    }
    input_->system().scripted().setAxis(axis, value);
    return true;
}

// Asks the runtime for a service that can save screenshots. Without one it returns false with a
// reason; otherwise the service's own result and error are passed on.
bool Game::screenshot(const std::string& path, std::string& error) {
    if (auto* source = runtime_->service<engine::ScreenshotSource>())
        return source->saveScreenshot(path, error);
    error = "no renderer to take a screenshot of " + path;
    return false;
}

}  // namespace app
