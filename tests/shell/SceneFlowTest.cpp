#include "engine/audio/NullAudioDevice.h"
#include "engine/ui/Image.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SoundManager.h"
#include "tests/shell/ShellFixture.h"

namespace {

using SceneFlow = ShellFixture;

/// Notes the bar's fill after every frame's sequences have run (just before scene loading).
struct FillWatcher : engine::Component {
    engine::Ref<engine::ui::Image> image;
    float* seen = nullptr;
    void afterUpdate() override { *seen = image->fillAmount; }
};

TEST_F(SceneFlow, SplashShowsCarrierAtThreeSecondsAndLeavesAtFive) {
    h.store().setInt(keys::kPolicyAgreed, 1);  // a returning player: no consent screen
    ASSERT_TRUE(h.load("ZN_Splash"));
    h.advance(2.95f);
    EXPECT_FALSE(active("/AdsCarrier"));
    h.advance(0.1f);
    EXPECT_TRUE(active("/AdsCarrier"));
    h.advance(1.9f);
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_Splash");
    h.advance(0.1f);
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_MainMenu");
}

TEST_F(SceneFlow, LoaderFillsItsBarAndCompletesAtTimeScaleZero) {
    ASSERT_TRUE(h.load("ZN_LevelSelection"));
    h.step();
    engine::Time::setTimeScale(0.0f);
    engine::Node* fillNode = h.find("/Canvas/LoadingScreen/Bar/Fill");
    engine::Ref<engine::ui::Image> fill(fillNode->getComponent<engine::ui::Image>());
    float lastFill = -1.0f;
    auto* watcher = fillNode->addComponent<FillWatcher>();
    watcher->image = fill;
    watcher->seen = &lastFill;
    EXPECT_TRUE(h.click("/Canvas/ModeSelection/Back"));
    EXPECT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_PlayerSelection"; }, 1.0f));
    EXPECT_FLOAT_EQ(lastFill, 1.0f);  // the bar read full just before the new scene took over
    EXPECT_FALSE(fill);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(SceneFlow, SecondSoundManagerDestroysItselfAndMusicKeepsPlaying) {
    ASSERT_TRUE(h.load("ZN_Splash"));
    h.step();
    ZN_SoundManager* first = ZN_SoundManager::instance(h.runtime());
    ASSERT_NE(first, nullptr);
    engine::Ref<ZN_SoundManager> firstRef(first);
    auto* music = first->mainMenuSound->getComponent<engine::audio::AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(h.load("ZN_MainMenu"));  // brings its own sound manager
    h.step(2);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(ZN_SoundManager::instance(h.runtime()), first);
    std::vector<ZN_SoundManager*> managers;
    h.runtime().findAll(managers, true);
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_TRUE(music->isPlaying());

    // The click sound plays through the survivor.
    const std::size_t before = h.audio().records().size();
    EXPECT_TRUE(h.click("/Canvas/Exit"));
    ASSERT_EQ(h.audio().records().size(), before + 1);
    EXPECT_EQ(h.audio().records().back().clip->name().find("click") != std::string::npos, true);
}

TEST_F(SceneFlow, CountersRefreshOnlyOnWritesAfterTheirFirstStart) {
    data.setCoins(25);
    ASSERT_TRUE(h.load("ZN_MainMenu"));
    EXPECT_EQ(h.textAt("/Canvas/Coins"), "0");  // as authored until it starts
    h.step();
    EXPECT_EQ(h.textAt("/Canvas/Coins"), "25");
    h.store().setInt("coins", 60);  // a write around ZN_SaveData raises nothing
    h.step();
    EXPECT_EQ(h.textAt("/Canvas/Coins"), "25");
    engine::Node* counter = h.find("/Canvas/Coins");
    counter->setActive(false);
    counter->setActive(true);
    h.step();
    EXPECT_EQ(h.textAt("/Canvas/Coins"), "25");  // re-enabling does not refresh
    data.setGems(4);
    EXPECT_EQ(h.textAt("/Canvas/Coins"), "25");  // a gem write does not touch the coin counter
    EXPECT_EQ(h.textAt("/Canvas/Gems"), "4");
    data.setCoins(61);
    EXPECT_EQ(h.textAt("/Canvas/Coins"), "61");
    counter->setActive(false);
    data.setCoins(62);  // a disabled counter does not listen
    EXPECT_EQ(h.textAt("/Canvas/Coins"), "61");
}

}  // namespace

namespace {

using ContinueLoad = ShellFixture;

TEST_F(ContinueLoad, ShowsAnInterstitialWhenTheOrchestratorLivesThenLetsTheLoadActivate) {
    ASSERT_TRUE(h.load("ZN_LevelSelection"));
    h.step();
    auto* loader = h.find("/Canvas/LoadingScreen")->getComponent<LoadScene>();
    ASSERT_NE(loader, nullptr);
    loader->ContinueLoadScene();  // no orchestrator and no load running: nothing to do
    EXPECT_EQ(loader->asyncLoad, nullptr);

    int shown = 0;
    stubAds.interstitial = [&] { ++shown; };
    ShellServices::adProvider().install(*services, stubAds);
    LoadScene::SceneName = "ZN_PlayerSelection";
    loader->node()->setActive(true);
    h.step();  // the loader starts its background load
    ASSERT_NE(loader->asyncLoad, nullptr);
    loader->asyncLoad->allowSceneActivation = false;
    loader->ContinueLoadScene();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(loader->asyncLoad->allowSceneActivation);
    EXPECT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_PlayerSelection"; }, 1.0f));
}

}  // namespace
