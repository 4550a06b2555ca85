// A particle system that plays on awake starts each life empty: an effect taken back from a pool
// shows none of the particles its last life left behind when it was switched off early.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/testing/Harness.h"

namespace engine::render {
namespace {

TEST(ParticleSystemLife, ASystemSwitchedOffEarlyStartsItsNextLifeEmpty) {
    testing::Harness h;
    Scene& scene = h.runtime().activate(std::make_unique<Scene>("Effects"));
    Node* effect = scene.createRoot("Effect");
    auto* particles = effect->addComponent<ParticleSystem>();
    particles->rateOverTime = 100.0f;
    particles->startLifetime = 10.0f;
    h.step(30);
    ASSERT_GT(particles->particleCount(), 20);

    effect->setActive(false);  // back into the pool, its particles still alive
    effect->setActive(true);
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_TRUE(particles->isPlaying());
    h.step(30);
    EXPECT_GT(particles->particleCount(), 20) << "the new life emits again";

    // One that does not play on awake keeps what it has until told otherwise.
    particles->playOnAwake = false;
    effect->setActive(false);
    effect->setActive(true);
    EXPECT_GT(particles->particleCount(), 20);
}

}  // namespace
}  // namespace engine::render
