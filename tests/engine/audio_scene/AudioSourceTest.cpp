// Audio sources on nodes, heard through the null device that records every play.

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/testing/Harness.h"

namespace engine::audio {
namespace {

struct AudioSourceTest : ::testing::Test {
    engine::testing::Harness h;
    // Must be declared after h, whose runtime it is initialised from. The runtime takes ownership
    // of the Scene and this is only a reference to it.
    Scene& scene = h.runtime().activate(std::make_unique<Scene>("Audio"));

    AudioSource* source(const char* name, const char* clip, bool playOnAwake, bool loop = false) {
        Node* n = scene.createRoot(name);
        // The node is switched off before the component is added, so playOnAwake cannot fire
        // before the clip and flags are set. Tests activate the node when they are ready.
        n->setActive(false);
        auto* s = n->addComponent<AudioSource>();
        std::string error;
        s->clip.path = clip;
        s->clip.clip = loadClip(clip, error);
        EXPECT_TRUE(s->clip) << error;
        s->playOnAwake = playOnAwake;
        s->loop = loop;
        return s;
    }
};

TEST_F(AudioSourceTest, PlaysWhenEnabledStopsWhenDisabledAndEndsAfterItsLength) {
    AudioSource* music = source("Music", "audio/music/menu_loop.wav", true, true);
    AudioSource* click = source("Click", "audio/ui/click.wav", false);
    music->node()->setActive(true);
    click->node()->setActive(true);
    // Both nodes are active, but only music has playOnAwake, so there is one play.
    ASSERT_EQ(h.audio().records().size(), 1u);
    EXPECT_TRUE(h.audio().records()[0].params.loop);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(click->isPlaying());

    click->Play();
    EXPECT_TRUE(click->isPlaying());
    h.advance(1.0f);  // the click is far shorter than a second; the loop goes on
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(music->isPlaying());

    music->node()->setActive(false);
    EXPECT_FALSE(music->isPlaying());
    music->node()->setActive(true);  // playOnAwake: each enable starts it again
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsSpatialVoicesAndListenerPause) {
    AudioSource* gun = source("Gun", "audio/sfx/gun_shot.wav", false);
    gun->spatialBlend = 1.0f;
    gun->node()->setPosition({5, 0, 2});
    gun->node()->setActive(true);
    ClipRef hit;
    std::string error;
    hit.clip = loadClip("audio/sfx/hit.wav", error);
    gun->PlayOneShot(hit, 0.5f);
    gun->PlayOneShot(hit, 0.5f);  // one-shots overlap
    // A one-shot brings its own clip and volume but takes position and spatial blend from the
    // source. The second play adds a record instead of replacing the first.
    ASSERT_EQ(h.audio().records().size(), 2u);
    EXPECT_TRUE(h.audio().records()[0].params.spatial);
    EXPECT_FLOAT_EQ(h.audio().records()[0].params.volume, 0.5f);
    EXPECT_EQ(h.audio().records()[0].params.position, glm::vec3(5, 0, 2));

    AudioListener::setPause(true);
    // The pause set through the static call is checked on the device after a step, so each change
    // is followed by one. It is lifted again before the test ends.
    h.step();
    EXPECT_TRUE(h.audio().paused());
    AudioListener::setPause(false);
    h.step();
    EXPECT_FALSE(h.audio().paused());

    std::string bad;
    // The message blames the path itself, not a file that could not be opened.
    EXPECT_FALSE(loadClip("../secrets.wav", bad));
    EXPECT_NE(bad.find("invalid sound path"), std::string::npos);
}

}  // namespace
}  // namespace engine::audio
