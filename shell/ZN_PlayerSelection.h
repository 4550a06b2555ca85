#pragma once
// The robot-selection screen: one robot on show at a time with its name, three animated stat
// bars and its price; robots are bought with coins, gems or a rewarded video (each robot has one
// way), owned robots open customisation, and confirming stores the robot and goes on to level
// selection.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Scenes.h"

/// One robot of the list, set in the scene.
struct PlayerAttributes {
    int playerID = 0;
    std::string Name;  ///< shown above the stat bars
    engine::Ref<engine::Node> PlayerObject;
    int Speed = 0;         ///< 0..100
    int Health = 0;        ///< 0..100, shown on the handling bar
    int Acceleration = 0;  ///< 0..100
    bool Locked = false;
    bool UnlockThroughGems = false;
    bool UnlockThroughWatchVideo = false;
    bool UnlockThroughCoins = false;
    int CoinsPrice = 0;  ///< in coins or gems, by the robot's way

    static void describe(engine::Schema<PlayerAttributes>& s);
};

/// The screen's UI, set in the scene.
struct Selection_Elements {
    engine::Ref<engine::Node> LoadingScreen;
    engine::Ref<engine::ui::Image> Speed_Bar;
    engine::Ref<engine::ui::Image> Handling_Bar;
    engine::Ref<engine::ui::Image> Acceleration_Bar;
    engine::Ref<engine::Node> PlayBtn;
    engine::Ref<engine::Node> BuyButton;
    engine::Ref<engine::Node> buywithGems;
    engine::Ref<engine::Node> buywithWatchVideo;
    engine::Ref<engine::Node> NextBtn;
    engine::Ref<engine::Node> PrevBtn;
    engine::Ref<engine::ui::Text> playerPrice;
    engine::Ref<engine::Node> priceObject;
    engine::Ref<engine::Node> customizedButton;
    engine::Ref<engine::ui::Text> playerName;     ///< optional: the robot's name
    engine::Ref<engine::Node> coinIcon;           ///< optional: shown with a coin price
    engine::Ref<engine::Node> gemIcon;            ///< optional: shown with a gem price
    engine::Ref<engine::Node> notEnough;          ///< optional: the pop-up of a refused purchase
    engine::Ref<engine::ui::Text> notEnoughText;  ///< optional: its "Not enough coins" / "gems"

    static void describe(engine::Schema<Selection_Elements>& s);
};

class ZN_PlayerSelection : public engine::Component {
public:
    /// The runtime's ZN_PlayerSelection (listed from its creation to its destruction), or nullptr.
    static ZN_PlayerSelection* instance(const engine::Runtime& runtime);

    Scenes PreviousScene = Scenes::ZN_MainMenu;
    Scenes NextScene = Scenes::ZN_LevelSelection;
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;
    int current = 0;
    engine::Ref<engine::Node> mainCamera;
    engine::Ref<engine::Node> cameraDefaultPosition;
    bool defaultPosition = false;
    bool ifCustomization = false;
    engine::Event<> onCustomization;
    engine::Event<> backtoPlayerSelection;
    std::shared_ptr<engine::SceneLoadOperation> async;

    void onCreate() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;

    void GetPlayerInfo();
    void checkPlayerPurchasing();
    // UI actions.
    void Previous();
    void Next();
    void buyPlayer();
    void cutmizationActive();
    void PlayLevel();
    void BackBtn();
    /// After a watched "buyWithWatchVideo" video: the robot on show is owned.
    void buyWithWatchVideo();
    void playBtnSound();
    /// UI action: closes the refused-purchase pop-up.
    void closeNotEnough();

    static void describe(engine::Schema<ZN_PlayerSelection>& s);

private:
    void showBuyButtons(const PlayerAttributes& r);
    /// Coins or gems way: pays `price` from `balance` when it is enough; false when refused.
    bool payAndUnlock(PlayerAttributes& r, bool withGems);
    /// Says why a purchase was refused, with the refusal sound.
    void refuse(bool withGems);
    void moveBars();
    void glideCamera();
    engine::Sequence loadNext();

private:
    engine::LiveEntry<ZN_PlayerSelection> live_;
};
