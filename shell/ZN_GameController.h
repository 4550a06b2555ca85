#pragma once
// The gameplay scene's controller: sets up the chosen mode, robot and level, runs the level's
// countdown and objective, and owns the end-of-level screens, the reward and its doubling, and
// the pause, resume, restart, next-level and back-to-menu actions.

#include <string>
#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "shell/Scenes.h"

namespace engine {
class Runtime;
}  // namespace engine

/// One level of the gameplay scene, set in the scene.
struct Level_Data {
    engine::Ref<engine::Node> LevelObject;
    engine::Ref<engine::Node> SpawnPoint;
    std::string Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool isRewardBase = false;
    int coinReward = 0;
    int gemReward = 0;

    static void describe(engine::Schema<Level_Data>& s);
};

/// The gameplay UI objects, set in the scene.
struct Game_Dialogues {
    engine::Ref<engine::Node> levelCompleteText;
    engine::Ref<engine::Node> LevelComplete;
    engine::Ref<engine::Node> levelFailedText;
    engine::Ref<engine::Node> LevelFailed;
    engine::Ref<engine::ui::Text> levelCompleteGem;
    engine::Ref<engine::ui::Text> levelCompleteReward;
    engine::Ref<engine::Node> gameCompleteRewardCoinsObj;
    engine::Ref<engine::Node> gameCompleteRewardGemsObj;
    engine::Ref<engine::Node> doubleRewardBtn;
    engine::Ref<engine::Node> PauseMenu;
    engine::Ref<engine::Node> LoadingScreen;
    engine::Ref<engine::Node> Timer;
    engine::Ref<engine::ui::Text> Timer_txt;
    engine::Ref<engine::Node> objectivePanel;
    engine::Ref<engine::ui::Text> objectiveText;

    static void describe(engine::Schema<Game_Dialogues>& s);
};

class ZN_GameController : public engine::Component {
public:
    /// The runtime's ZN_GameController (listed from its creation to its destruction), or nullptr.
    static ZN_GameController* instance(const engine::Runtime& runtime);

    Scenes MainMenu = Scenes::ZN_MainMenu;
    std::vector<engine::Ref<engine::Node>> players;
    int playableLevels = 0;
    std::vector<Level_Data> levels;
    Game_Dialogues Game_Elements;
    engine::Event<> LevelCompleteEvent;
    engine::Event<> LevelFailedEvent;
    engine::Event<> LevelStartEvent;
    engine::Ref<engine::Node> free_mode_spawn;
    engine::Ref<engine::Node> free_mode_player;
    engine::Ref<engine::Node> fail_panel;
    engine::Ref<engine::Node> env;
    engine::Ref<engine::Node> time_onOff;
    engine::Ref<engine::Node> star;
    bool isTimerEnabled = false;
    bool TimerPaused = false;
    float LevelTime = 0.0f;
    int minutes = 0;
    int seconds = 0;
    std::string time;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    /// One countdown tick (every second of scaled time while the level is timed).
    void GameTimer();
    /// The level is won (reported by the mech destruction scripts).
    void levelCompleted();
    void checkLevelReward();
    /// After a watched "2xReward" video: pays the reward once more, labels show it doubled.
    void doubleTheReward();
    /// UI actions.
    void doubleRewardBtn();
    void skip_level();
    void NextBtn();
    void restart();
    void mainMenu();
    void gamePause();
    void resume();
    /// After a watched "skiplevel" video: moves to another level through the loading screen.
    void skipLevelReward();
    static void SetPlayerPosition(engine::Node& player, const engine::Node& position);

    enum class Outcome { Playing, Completed, Failed };
    Outcome outcome() const { return outcome_; }
    /// Settles the level's outcome once: true for the first caller, false when it is already
    /// decided (a completion cannot overturn a failure, nor a failure a completion). The
    /// mission scripts' failure path claims Failed here before showing its banner.
    bool decideOutcome(Outcome outcome);

    /// The level record that is playing (CurrentLevel, kept inside the list).
    Level_Data* currentLevel();

    static void describe(engine::Schema<ZN_GameController>& s);

private:
    void setUpFreeMode(bool policeMode);
    void setUpLevel();
    /// The next-level rule shared by NextBtn and the skip-level reward; true when it advanced
    /// to the following level (false when it drew a random one).
    bool moveToNextLevel();
    void reloadThroughLoader(const std::string& scene);
    engine::Sequence failureSequence();
    engine::Sequence completionSequence();

    Outcome outcome_ = Outcome::Playing;
    double levelStartTime_ = 0.0;  ///< game time the level was set up, for the outcome's log line

private:
    engine::LiveEntry<ZN_GameController> live_;
};
