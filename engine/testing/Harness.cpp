/*
 * Sets up a complete runtime for a test, with its own temporary data folder, store, content
 * library and services, and drives it in frames of fixed length. The constructor remembers the
 * current store and content library before installing its own, and the destructor puts them back.
 * Harnesses whose lifetimes overlap must therefore be destroyed in reverse order of creation.
 */
#include "engine/testing/Harness.h"

#include <random>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Interaction.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PhysicsSettings.h"
#include "engine/ui/PointerClick.h"
#include "engine/ui/UiService.h"

namespace engine::testing {
namespace {

std::filesystem::path makeDataDir() {
    // Only the folder's name is random (so parallel tests never share one); the game is not.
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("ironstride-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)), dataDir_(makeDataDir()) {
    Random::seed(options_.seed);
    store_ = Store::open(dataDir_ / "player.db");
    previousStore_ = Store::current();
    // If the store could not be opened this passes nullptr, which clears the current store, so the
    // test never writes to the previous one.
    Store::setCurrent(store_.get());
    content_ = std::make_unique<ContentLibrary>(options_.contentRoot.empty() ? ContentLibrary::defaultRoot()
                                                                             : options_.contentRoot);
    previousContent_ = ContentLibrary::current();
    ContentLibrary::setCurrent(content_.get());
    runtime_ = std::make_unique<Runtime>();
    // Frames are repeatable: a background load completes in the frame it starts unless a test
    // sets a budget (and a clock) of its own.
    runtime_->setSceneLoadBudget(1e9);
    input_ = runtime_->addService(std::make_unique<input::InputService>());
    runtime_->addService(std::make_unique<ui::UiService>());
    physics::WorldSettings world = PhysicsSettings::worldSettingsOf(*content_);
    // Zero or less keeps the thread count that came with the content's settings.
    if (options_.physicsThreads > 0) world.threadCount = options_.physicsThreads;
    runtime_->addService(std::make_unique<PhysicsService>(world));
    auto audio = std::make_unique<audio::NullAudioDevice>();
    // Taken before the move below, which leaves `audio` empty. The audio service owns the device
    // from then on, so audio_ is only borrowed.
    audio_ = audio.get();
    runtime_->addService(std::make_unique<audio::AudioService>(std::move(audio)));
    if (options_.registerScenes) content_->registerScenes(*runtime_);
}

Harness::~Harness() {
    // The runtime goes first, while the store and content it ran with still exist and are current.
    // Each previous object is then made current again before the harness's own is destroyed.
    runtime_.reset();
    ContentLibrary::setCurrent(previousContent_);
    content_.reset();
    Store::setCurrent(previousStore_);
    store_.reset();
    std::error_code ec;
    // Runs after the store has closed its database file in this folder. The error code overload
    // keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
}

input::ScriptedInput& Harness::input() {
    return input_->system().scripted();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        runtime_->frame(options_.frameTime);
}

void Harness::advance(float seconds) {
    // Rounds to the nearest whole frame. At 1/60 s per frame, 0.02 s is 1.2 frames and runs 1,
    // while 0.008 s is 0.48 frames and runs none.
    const int frames = static_cast<int>(seconds / options_.frameTime + 0.5f);
    step(frames);
}

bool Harness::load(std::string_view scene) {
    return runtime_->loadScene(scene);
}

bool Harness::click(std::string_view path) {
    Node* node = runtime_->find(path);
    if (!node) {
        log::warn("click: no node at \"{}\"", path);
        return false;
    }
    // An empty string means the click went through; otherwise it holds the reason, which is
    // logged.
    const std::string why = ui::clickAtCentre(*runtime_, *node);
    if (why.empty()) return true;
    log::warn("click: \"{}\": {}", path, why);
    return false;
}

// A missing node, a node with no text display and a display showing nothing all give an empty
// string.
std::string Harness::textAt(std::string_view path) const {
    Node* node = runtime_->find(path);
    const TextDisplay* text = node ? findTextDisplay(*node) : nullptr;
    return text ? text->displayedText() : std::string();
}

}  // namespace engine::testing
