#pragma once
// The level-selection screen: the mode panel first (modes 3 and 4 unlocked for good by a
// rewarded video), then, for mode 1, the level panel whose buttons open up to the number of
// unlocked levels. The chosen mode and level reach the gameplay scene through the store and
// ZN_SaveData::CurrentLevel.

#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "shell/Scenes.h"

namespace engine {
class Runtime;
}  // namespace engine

class ZN_LevelSelection : public engine::Component {
public:
    /// The runtime's ZN_LevelSelection (listed from its creation to its destruction), or nullptr.
    static ZN_LevelSelection* instance(const engine::Runtime& runtime);

    Scenes PreviousScene = Scenes::ZN_PlayerSelection;
    Scenes NextScene = Scenes::ZN_Gameplay;
    /// True: the level buttons follow the stored unlock count; false: every playable level is open.
    bool Locked = true;
    int PlayableLevels = 6;
    engine::Ref<engine::Node> LoadingScreen;
    engine::Ref<engine::Node> LevelsPanel;
    engine::Ref<engine::Node> ModeSelection;
    engine::Ref<engine::Node> LevelSelection;
    engine::Ref<engine::Node> mode3Locked;
    engine::Ref<engine::Node> mode4locked;
    /// The level buttons, sorted by the number in their object names.
    std::vector<engine::Ref<engine::ui::Button>> LevelButtons;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void CacheButtons();
    void LevelsInit();
    void checkMode();
    // UI actions.
    void playMode(int modeID);
    void PlayLevel(int level);
    void BackBtn();
    /// Back from the level panel to the mode panel (the level panel's own back button).
    void ModesBtn();
    /// After a watched "Mode3" / "Mode4" video.
    void unlockMode(int modeNumber);

    static void describe(engine::Schema<ZN_LevelSelection>& s);

private:
    void leaveFor(Scenes scene);

private:
    engine::LiveEntry<ZN_LevelSelection> live_;
};
