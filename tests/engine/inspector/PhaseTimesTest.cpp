// The runtime's frame phase times: written only while asked for, sorted by the inspector into
// render, audio and other services.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/inspector/Inspector.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/RenderService.h"

namespace engine::inspector {
namespace {

// Runs single frames of a runtime holding a render, an audio and a sleeping third service, and
// checks the times written into a struct the caller owns. The struct must be handed to the runtime
// before the frame, and a null pointer ends the measuring. The third service sleeps 3 ms in its
// present call, which gives its slot a known lower bound, and the split by phase must then
// reproduce the raw times.
struct SlowService : Service {
    void present(Runtime&) override { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};

TEST(PhaseTimes, MeasuredOnlyWhileAskedAndSortedByService) {
    Runtime rt;
    auto* render = rt.addService(
        std::make_unique<render::RenderService>(std::make_unique<render::NullRenderDevice>(), nullptr));
    auto* audio =
        rt.addService(std::make_unique<audio::AudioService>(std::make_unique<audio::NullAudioDevice>()));
    auto* slow = rt.addService(std::make_unique<SlowService>());
    rt.activate(std::make_unique<Scene>("Phases"));

    FramePhaseTimes times;
    // A duration cannot be -1, so the value shows whether the frame wrote the field.
    times.update = -1.0;
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(times.update, -1.0);  // nobody asked: nothing measured

    rt.measurePhases(&times);
    rt.frame(1.0f / 60.0f);
    EXPECT_GE(times.update, 0.0);
    // Slots follow the order in which the services were added; times.present shares the index.
    EXPECT_EQ(times.presentService[0], render);
    EXPECT_EQ(times.presentService[1], audio);
    EXPECT_EQ(times.presentService[2], slow);
    EXPECT_GE(times.present[2], 0.003);
    const auto split = splitPhases(times);
    EXPECT_DOUBLE_EQ(split[static_cast<std::size_t>(Phase::Render)], times.present[0]);
    EXPECT_DOUBLE_EQ(split[static_cast<std::size_t>(Phase::Audio)], times.present[1]);
    EXPECT_DOUBLE_EQ(split[static_cast<std::size_t>(Phase::OtherPresent)], times.present[2]);
    EXPECT_DOUBLE_EQ(split[static_cast<std::size_t>(Phase::Update)], times.update);

    rt.measurePhases(nullptr);
    times.update = -1.0;
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(times.update, -1.0);
}

}  // namespace
}  // namespace engine::inspector
