#pragma once
// A headless runtime for tests: fixed frame time, a temporary store, the content library, and
// helpers to step frames, load scenes and press UI buttons by node path.
//
//   engine::testing::Harness h;
//   h.load("ZN_Splash");
//   h.advance(5.1f);
//   EXPECT_EQ(h.runtime().activeSceneName(), "ZN_MainMenu");

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace engine::input {
class InputService;
class ScriptedInput;
}  // namespace engine::input
namespace engine::audio {
class NullAudioDevice;
}

namespace engine::testing {

class Harness {
public:
    struct Options {
        float frameTime = 1.0f / 60.0f;
        /// Content folder; empty = ContentLibrary::defaultRoot().
        std::filesystem::path contentRoot;
        /// Registers the content scenes with the runtime.
        bool registerScenes = true;
        /// Threads of the physics world's batched queries; 0 = the content's physics settings.
        int physicsThreads = 0;
        /// The game seed every random stream starts from (so no test sees another's draws).
        std::uint64_t seed = Random::kDefaultSeed;
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& runtime() { return *runtime_; }
    Store& store() { return *store_; }
    ContentLibrary& content() { return *content_; }
    const std::filesystem::path& dataDirectory() const { return dataDir_; }
    /// Scripted keys, axes, pointer and touches, applied at the next frame's polling.
    input::ScriptedInput& input();
    /// The null audio device: records every sound played.
    audio::NullAudioDevice& audio() { return *audio_; }
    float frameTime() const { return options_.frameTime; }

    /// Runs `frames` frames of the fixed frame time.
    void step(int frames = 1);
    /// Runs frames until `seconds` of real (unscaled) time have passed.
    void advance(float seconds);
    /// Runs frames until `done()` holds or `maxSeconds` pass; returns whether it held.
    template <class Pred>
    bool runUntil(Pred done, float maxSeconds) {
        const int limit = static_cast<int>(maxSeconds / options_.frameTime) + 1;
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    /// Blocking load of a registered scene (outside any frame: it is active on return).
    bool load(std::string_view scene);
    Node* find(std::string_view path) const { return runtime_->find(path); }
    /// Clicks the button at `path` as a pointer would, through the UI hit test at its centre;
    /// false (with the reason logged) when it is inactive, covered or does not take clicks.
    bool click(std::string_view path);
    /// The text shown by the TextDisplay component at `path`, or "" when there is none.
    std::string textAt(std::string_view path) const;

private:
    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<Runtime> runtime_;
    input::InputService* input_ = nullptr;
    audio::NullAudioDevice* audio_ = nullptr;
    Store* previousStore_ = nullptr;
    ContentLibrary* previousContent_ = nullptr;
};

}  // namespace engine::testing
