/*
 * Drives the main menu scene by clicking nodes by path, then checks the result in the node states,
 * the key-value store and engine-wide values such as volume, time scale, quality index and the
 * quit request. A render service over a null device lets the chosen quality preset be read back
 * without drawing. Loading the menu again within a test plays the part of the next start, because
 * the store keeps its values while the scene is built anew. Several tests first set a value that
 * the menu would not produce, so that a later match can only come from the code under test.
 */
#include "engine/audio/AudioSource.h"
#include "engine/platform/QuitRequest.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/RenderService.h"
#include "shell/ZN_GraphicSetting.h"
#include "tests/shell/ShellFixture.h"

namespace {

using engine::audio::AudioListener;

class MainMenuScreen : public ShellFixture {
protected:
    MainMenuScreen() {
        // The volume is shared by the whole process and the sound test ends with it at 0, so every
        // test here starts from a known 1.
        AudioListener::setVolume(1.0f);
        // The runtime takes ownership of the service; `render` only borrows it and must not be
        // used once the runtime is gone.
        render = h.runtime().addService(std::make_unique<engine::render::RenderService>(
            std::make_unique<engine::render::NullRenderDevice>(), nullptr));
    }
    // The exit test ends with the request raised, and it would still be up for a later test that
    // expects none.
    ~MainMenuScreen() override { engine::platform::clearQuitRequest(); }

    // A failed ASSERT in this helper or the next returns from the helper alone; the calling test
    // carries on, with the failure recorded.
    void openMenu() {
        ASSERT_TRUE(h.load("ZN_MainMenu"));
        h.step();
    }
    void openSettings() {
        ASSERT_TRUE(h.click("/Canvas/Settings"));
        h.step();
    }
    int quality() { return render->device().qualityIndex(); }
    /// Which tiers show their selected look: "L", "M", "H" in that order.
    std::string selectedTiers() {
        std::string out;
        for (const char* tier : {"Low", "Medium", "High"}) {
            const std::string base = std::string("/Canvas/SettingDialogue/Box/Quality/Tiers/") + tier;
            // Both halves must agree: a tier showing both looks, or neither, adds no letter. A
            // result of "M" therefore also shows that Low and High are not lit.
            if (active((base + "/Selected").c_str()) && !active((base + "/Unselected").c_str()))
                out += tier[0];
        }
        return out;
    }

    engine::render::RenderService* render = nullptr;
};

TEST_F(MainMenuScreen, StartsAtTimeScaleOneWithTheDialoguesHidden) {
    engine::Time::setTimeScale(0.0f);  // as the pause panel leaves it
    openMenu();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(active("/Canvas/SettingDialogue"));
    EXPECT_FALSE(active("/Canvas/ExitDialogue"));
    EXPECT_FALSE(active("/Canvas/LoadingScreen"));
}

TEST_F(MainMenuScreen, SoundSettingIsStoredAppliedAndRestoredOnTheNextStart) {
    openMenu();
    EXPECT_EQ(h.store().getString("sound", "absent"), "on");  // a fresh install writes "on"
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    openSettings();
    // The button shown is the one for the opposite state: SoundOff while sound is on, SoundOn once
    // it is off.
    EXPECT_TRUE(active("/Canvas/SettingDialogue/Box/Sound/SoundOff"));
    ASSERT_TRUE(h.click("/Canvas/SettingDialogue/Box/Sound/SoundOff"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(h.store().getString("sound", ""), "off");
    EXPECT_TRUE(active("/Canvas/SettingDialogue/Box/Sound/SoundOn"));

    // The click left the volume at 0, so without this reset the check after the reload would pass
    // even if nothing had been applied.
    AudioListener::setVolume(1.0f);
    openMenu();  // the next start applies the stored setting before the music starts
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    // The dialogue is closed after the reload, so the buttons' own flags are read, which do not
    // depend on a hidden parent.
    EXPECT_TRUE(h.find("/Canvas/SettingDialogue/Box/Sound/SoundOn")->activeSelf());
    EXPECT_FALSE(h.find("/Canvas/SettingDialogue/Box/Sound/SoundOff")->activeSelf());
}

TEST_F(MainMenuScreen, AnUnknownSoundValueLeavesTheVolumeAlone) {
    h.store().setString("sound", "loud");
    // Half volume matches neither setting, 1 for on and 0 for off, so a wrong fallback to either
    // would show.
    AudioListener::setVolume(0.5f);
    openMenu();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_EQ(h.store().getString("sound", ""), "loud");
}

TEST_F(MainMenuScreen, QualityTiersMapToPresetsAndPersist) {
    openMenu();
    // No tier maps to preset 0, so the 4 read below must come from opening the settings.
    render->setQuality(0);
    openSettings();  // the first showing stores High
    EXPECT_EQ(h.store().getString("QualityLevel", ""), "High");
    EXPECT_EQ(quality(), 4);
    EXPECT_EQ(selectedTiers(), "H");

    struct Case {
        const char* button;
        const char* stored;
        int preset;
        const char* looks;
    };
    // Clicking Medium, for example, must store "Medium", set preset 3 and light only "M".
    for (const Case& c :
         {Case{"Low", "Low", 1, "L"}, Case{"Medium", "Medium", 3, "M"}, Case{"High", "High", 4, "H"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(h.click(std::string("/Canvas/SettingDialogue/Box/Quality/Tiers/") + c.button));
        EXPECT_EQ(h.store().getString("QualityLevel", ""), c.stored);
        EXPECT_EQ(quality(), c.preset);
        EXPECT_EQ(selectedTiers(), c.looks);
    }

    // The loop ended on High, which is also the default of a first showing. Medium tells a
    // restored tier from that default.
    ASSERT_TRUE(h.click("/Canvas/SettingDialogue/Box/Quality/Tiers/Medium"));
    render->setQuality(0);
    openMenu();
    openSettings();  // showing the settings again applies the stored tier without writing
    EXPECT_EQ(quality(), 3);
    EXPECT_EQ(selectedTiers(), "M");
}

// The stored tier reaches the renderer at start-up, before any scene has shown the settings.
TEST_F(MainMenuScreen, TheStoredTierAppliesAtStartUpWithoutTheSettings) {
    struct Case {
        const char* stored;  // nullptr: nothing stored yet
        int preset;
        const char* storedAfter;
    };
    // The rows share one store. "Ultra" is no known tier, so its row expects the quality and the
    // stored text to stay as they were.
    for (const Case& c : {Case{"Low", 1, "Low"}, Case{"Medium", 3, "Medium"}, Case{"High", 4, "High"},
                          Case{nullptr, 4, "High"}, Case{"Ultra", 2, "Ultra"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) {
            h.store().setString("QualityLevel", c.stored);
        } else {
            // The row before left "High" in the store, which would give the same results as the
            // default and hide a missing one.
            h.store().remove("QualityLevel");
        }
        // No tier maps to preset 2, so a known tier has to move the quality away from it and an
        // unknown one has to leave it there.
        render->setQuality(2);
        ZN_GraphicSetting::applyStoredTier();
        EXPECT_EQ(quality(), c.preset);
        EXPECT_EQ(h.store().getString("QualityLevel", ""), c.storedAfter);
    }
}

TEST_F(MainMenuScreen, AnUnknownStoredQualityChangesNothing) {
    h.store().setString("QualityLevel", "Ultra");
    openMenu();
    // Set after the menu has loaded, so that only opening the settings can still change it.
    render->setQuality(2);
    openSettings();
    EXPECT_EQ(quality(), 2);
    EXPECT_EQ(h.store().getString("QualityLevel", ""), "Ultra");
}

TEST_F(MainMenuScreen, ExitAsksFirstAndThenRequestsTheQuit) {
    openMenu();
    ASSERT_TRUE(h.click("/Canvas/Exit"));
    EXPECT_TRUE(active("/Canvas/ExitDialogue"));
    EXPECT_FALSE(h.click("/Canvas/Play"));  // the dialogue covers the menu
    // No is tried before Yes, so that the request flag is still down when it is read.
    ASSERT_TRUE(h.click("/Canvas/ExitDialogue/Box/No"));
    EXPECT_FALSE(active("/Canvas/ExitDialogue"));
    EXPECT_FALSE(engine::platform::quitRequested());
    ASSERT_TRUE(h.click("/Canvas/Exit"));
    ASSERT_TRUE(h.click("/Canvas/ExitDialogue/Box/Yes"));
    EXPECT_TRUE(engine::platform::quitRequested());
}

TEST_F(MainMenuScreen, CoinVideoButtonIsInactiveWithoutAnOrchestratorAndAsksForCash150WithOne) {
    openMenu();
    h.step();
    EXPECT_FALSE(h.click("/Canvas/FreeCoins"));
    std::vector<std::string> keys;
    stubAds.video = [&](const std::string& k) { keys.push_back(k); };
    // The orchestrator arrives while the menu is already open; the step after it gives the button
    // a frame to become active.
    ShellServices::adProvider().install(*services, stubAds);
    h.step();
    ASSERT_TRUE(h.click("/Canvas/FreeCoins"));
    // Comparing the whole list also checks that one click asks for exactly one video.
    EXPECT_EQ(keys, std::vector<std::string>{"CASH 150"});
}

TEST_F(MainMenuScreen, PlayLoadsRobotSelectionOnce) {
    openMenu();
    ASSERT_TRUE(h.click("/Canvas/Play"));
    // Read before the next step, while the menu is still the active scene.
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    h.step();
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_PlayerSelection");
    // A repeated load would end in a scene of the same name, so the scene object is compared as
    // well as the name.
    engine::Scene* scene = h.runtime().activeScene();
    h.step(10);
    EXPECT_EQ(h.runtime().activeScene(), scene);  // no second load followed
}

TEST_F(MainMenuScreen, ControlSettingsStayInRangeAndPersist) {
    openMenu();
    openSettings();
    const std::string value = "/Canvas/SettingDialogue/Box/Sensitivity/Value";
    EXPECT_EQ(h.textAt(value), "1.0");
    // Twenty presses must be enough to hit the limit. The way down from 3.0 to 0.2 spans 2.8, so
    // each press has to move the value by about 0.14 or more on average.
    for (int i = 0; i < 20; ++i)
        h.click("/Canvas/SettingDialogue/Box/Sensitivity/More");
    EXPECT_EQ(h.textAt(value), "3.0");
    EXPECT_FLOAT_EQ(h.store().getFloat("LookSensitivity", 0.0f), 3.0f);
    for (int i = 0; i < 20; ++i)
        h.click("/Canvas/SettingDialogue/Box/Sensitivity/Less");
    EXPECT_EQ(h.textAt(value), "0.2");

    ASSERT_TRUE(h.click("/Canvas/SettingDialogue/Box/InvertY/Toggle"));
    // Two presses bring the toggle back to off. The fallback of -1 in the check below tells a
    // stored 0 from a value never written.
    ASSERT_TRUE(h.click("/Canvas/SettingDialogue/Box/ColorBlind/Toggle"));
    ASSERT_TRUE(h.click("/Canvas/SettingDialogue/Box/ColorBlind/Toggle"));
    EXPECT_EQ(h.store().getInt("InvertY", -1), 1);
    EXPECT_EQ(h.store().getInt("ColorBlindPalette", -1), 0);
    openMenu();
    openSettings();
    EXPECT_EQ(h.textAt(value), "0.2");
    EXPECT_EQ(h.textAt("/Canvas/SettingDialogue/Box/InvertY/Toggle/Label"), "On");
    EXPECT_EQ(h.textAt("/Canvas/SettingDialogue/Box/ColorBlind/Toggle/Label"), "Off");
}

}  // namespace
