/*
 * Runs the panel where the player previews, buys and fits options for the robot on show. Choosing
 * an option changes the robot at once, while choose() decides from the store whether it is also
 * fitted or whether a buy button appears. Buying goes through pay() first, then records the option
 * and redraws that category's labels. Colours are painted and recorded here; tyres, spoilers and
 * decals are handed to the current PlayerCustomization. The tab flags set by selectTab() steer the
 * camera in update(), which shares that camera with ZN_PlayerSelection, so opening and closing the
 * panel switch that screen's own glide off and on.
 */
#include "shell/ZN_Customization.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "shell/PlayerCustomization.h"
#include "shell/Show.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_PlayerSelection.h"
#include "shell/ZN_SaveData.h"
#include "shell/ZN_SoundManager.h"

namespace {

// The stored mark of an owned option. Any other value, including the default 0 for a missing key,
// counts as not bought.
constexpr int kOwned = 2;

// The id that goes into the store keys; 0 when no robot is present, so a key can still be built.
int robotId(const engine::Runtime& runtime) {
    const PlayerCustomization* robot = PlayerCustomization::instance(runtime);
    return robot ? robot->playerID : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening, tabs and the camera

void ZN_Customization::onEnable() {
    // The selection screen's glide back to its own view stops while the panel is open, or the two
    // glides pull the camera against each other and it settles between the poses.
    if (ZN_PlayerSelection::instance(*runtime()))
        ZN_PlayerSelection::instance(*runtime())->defaultPosition = false;
    // Each opening starts on the colour tab, whichever tab was active when the panel was last
    // closed.
    colors();
    if (auto* first = runtime()->findFirst<PlayerCustomization>()) {
        if (defaultColor) defaultColor->color = first->defaultColor;
        // Entry 0 must exist before the assignment below, since indexing an empty vector is
        // undefined. A list that already has entries keeps the rest and only has its first colour
        // replaced.
        if (allColors.empty()) allColors.push_back(first->defaultColor);
        allColors[0] = first->defaultColor;
    }
    show(buyColorsBtn, false);
    show(buyTyresBtn, false);
    // Ownership is stored per robot, so the labels are rebuilt on every opening in case a
    // different robot is on show.
    isColorPurchased();
    isTyrePurchased();
    isSpoilerPurchased();
    isDecalPurchased();
    // Called directly so the bars are reset on each enable, not just at the first start. It only
    // sets visibility, so running it twice does no harm.
    onStart();
}

void ZN_Customization::onDisable() {
    if (ZN_PlayerSelection::instance(*runtime()))
        ZN_PlayerSelection::instance(*runtime())->defaultPosition = true;
}

void ZN_Customization::onStart() {
    show(colorBar, true);
    show(tyreBar, false);
}

// Comparing each flag with the one kind leaves exactly one of the four true, so update() never
// glides towards two poses. The buy buttons are hidden because an offer from the previous tab no
// longer matches what the player sees.
void ZN_Customization::selectTab(Kind kind) {
    colorPosition = kind == Kind::Colour;
    tyrePosition = kind == Kind::Tyres;
    spoilerPosition = kind == Kind::Spoiler;
    decalsPosition = kind == Kind::Decals;
    hideBuyButtons();
}

void ZN_Customization::hideBuyButtons() {
    show(buyColorsBtn, false);
    show(buyTyresBtn, false);
    show(buySpoilerBtn, false);
    show(buyDecalsBtn, false);
}

void ZN_Customization::colors() {
    selectTab(Kind::Colour);
}
void ZN_Customization::tyres() {
    selectTab(Kind::Tyres);
}
void ZN_Customization::Spoilers() {
    selectTab(Kind::Spoiler);
}
void ZN_Customization::Decals() {
    selectTab(Kind::Decals);
}

// Engines have no Kind of their own, so the flags are set by hand and the camera uses the spoiler
// pose.
void ZN_Customization::engines() {
    colorPosition = false;
    tyrePosition = false;
    spoilerPosition = true;
    show(buyTyresBtn, false);
    show(buyColorsBtn, false);
}

// Decals have no pose, so on that tab no glide runs and the camera stays where it is.
void ZN_Customization::update() {
    if (colorPosition) glideTo(cameraColorPosition);
    if (tyrePosition) glideTo(cameraTyrePosition);
    if (spoilerPosition) glideTo(cameraSpoilerPosition);
}

void ZN_Customization::glideTo(const engine::Ref<engine::Node>& pose) {
    ZN_PlayerSelection* screen = ZN_PlayerSelection::instance(*runtime());
    if (!pose || !screen || !screen->mainCamera) return;
    engine::Node& camera = *screen->mainCamera;
    // At time scale 1 each update covers half of the remaining way, so a distance of 8 shrinks to
    // 4, 2, then 1. At 0 the camera stands still, and from 2 upwards the clamp makes it arrive in
    // one step instead of overshooting. The step depends on the number of updates, not on elapsed
    // time.
    const float t = std::clamp(0.5f * engine::Time::timeScale(), 0.0f, 1.0f);
    camera.setPositionAndRotation(glm::mix(camera.position(), pose->position(), t),
                                  glm::slerp(camera.rotation(), pose->rotation(), t));
}

// ---------------------------------------------------------------------------------------------
// Choosing

void ZN_Customization::choose(Kind kind, int k) {
    const int id = robotId(*runtime());
    engine::Store& store = storedData();
    const engine::Ref<engine::Node>* buy = nullptr;
    std::string owned;
    std::string fitted;
    // Each case picks three things that must belong together: the buy button, the key that says
    // whether option k is owned, and the key that holds the fitted option. For robot 1 and colour
    // 12 these are buyColorsBtn, "colorPurchased112" and "PlayerColor1playerStats".
    switch (kind) {
        case Kind::Colour:
            buy = &buyColorsBtn, owned = keys::colorPurchased(id, k), fitted = keys::playerColor(id);
            break;
        case Kind::Tyres:
            buy = &buyTyresBtn, owned = keys::tyrePurchased(id, k), fitted = keys::playerTyres(id);
            break;
        case Kind::Spoiler:
            buy = &buySpoilerBtn, owned = keys::spoilerPurchased(id, k), fitted = keys::playerSpoilers(id);
            break;
        case Kind::Decals:
            buy = &buyDecalsBtn, owned = keys::decalsPurchased(id, k), fitted = keys::playerDecals(id);
            break;
    }
    // Option 0 is free, so it is fitted without looking at the ownership key.
    if (k == 0) {
        show(*buy, false);
        store.setInt(fitted, 0);
    } else if (store.getInt(owned, 0) == kOwned) {
        show(*buy, false);
        store.setInt(fitted, k);
    } else {
        // An option not yet owned leaves the fitted entry alone. The preview therefore exists only
        // on the robot, and backBtn() can return to what was stored before.
        show(*buy, true);
    }
}

void ZN_Customization::updateColor(int colorID) {
    playBtnSound();
    choose(Kind::Colour, colorID);
    paint(colorID);
    // Remembered for buyColor(), which takes no argument and buys the colour chosen last.
    activeColorID = colorID;
}

void ZN_Customization::updateTyres(int tyresID) {
    playBtnSound();
    // The robot is given the option before its own update runs, and keeps it afterwards:
    // buyTyres() passes no id, so the choice has to be on the robot by then. The spoiler and decal
    // versions work the same way.
    if (PlayerCustomization* robot = PlayerCustomization::instance(*runtime())) {
        robot->activeTyresID = tyresID;
        robot->updateTyres();
    }
    choose(Kind::Tyres, tyresID);
}

void ZN_Customization::updateSpoiler(int SpoilerID) {
    playBtnSound();
    if (PlayerCustomization* robot = PlayerCustomization::instance(*runtime())) {
        robot->activeSpoilerID = SpoilerID;
        robot->updateSpoilers();
    }
    choose(Kind::Spoiler, SpoilerID);
}

void ZN_Customization::updateDecals(int DecalsID) {
    playBtnSound();
    if (PlayerCustomization* robot = PlayerCustomization::instance(*runtime())) {
        robot->activeDecalsID = DecalsID;
        robot->updateDecals();
    }
    choose(Kind::Decals, DecalsID);
}

void ZN_Customization::paint(int colour) {
    ZN_PlayerSelection* screen = ZN_PlayerSelection::instance(*runtime());
    // The colour may come from the store, so it is checked against the list as it is now; an index
    // outside it paints nothing.
    if (!screen || colour < 0 || colour >= static_cast<int>(allColors.size())) return;
    // Players is indexed by the selection screen's current position, whereas the store keys use
    // the robot's playerID. The two are separate numbers and should not be swapped.
    const int robot = screen->current;
    if (robot < 0 || robot >= static_cast<int>(Players.size())) return;
    Players[static_cast<std::size_t>(robot)].paint(allColors[static_cast<std::size_t>(colour)]);
}

// ---------------------------------------------------------------------------------------------
// Buying

bool ZN_Customization::pay() {
    ZN_SaveData& data = ZN_SaveData::Instance();
    const int coins = data.Coins();
    // A balance of exactly 100 is enough and leaves 0; 99 is refused and stays untouched.
    if (coins < kOptionPrice) {
        show(insufficentCash, true);
        ZN_SoundManager::refused(*runtime());
        return false;
    }
    data.setCoins(coins - kOptionPrice);
    show(successfullyPurchased, true);
    return true;
}

void ZN_Customization::buyColor() {
    // The whole purchase waits on the balance: too few coins change nothing but the pop-up.
    if (!pay()) return;
    paint(activeColorID);
    const int id = robotId(*runtime());
    // Buying also fits the colour: the first entry records it as worn, the second as owned. Both
    // must be written before isColorPurchased(), which reads ownership back from the store.
    storedData().setInt(keys::playerColor(id), activeColorID);
    storedData().setInt(keys::colorPurchased(id, activeColorID), kOwned);
    show(buyColorsBtn, false);
    isColorPurchased();
}

void ZN_Customization::buyTyres() {
    PlayerCustomization* robot = PlayerCustomization::instance(*runtime());
    // The order matters: without a robot the test ends before pay() runs, so no coins are taken
    // for something that cannot be fitted.
    if (!robot || !pay()) return;
    robot->buyTyres();
    show(buyTyresBtn, false);
    isTyrePurchased();
}

void ZN_Customization::buySpoiler() {
    PlayerCustomization* robot = PlayerCustomization::instance(*runtime());
    if (!robot || !pay()) return;
    robot->buySpoilers();
    show(buySpoilerBtn, false);
    // Rereads the store once the robot has handled the purchase, so this has to stay after
    // buySpoilers().
    isSpoilerPurchased();
}

void ZN_Customization::buyDecals() {
    PlayerCustomization* robot = PlayerCustomization::instance(*runtime());
    if (!robot || !pay()) return;
    robot->buyDecals();
    show(buyDecalsBtn, false);
    isDecalPurchased();
}

// ---------------------------------------------------------------------------------------------
// Labels and leaving

void ZN_Customization::refreshLabels(Kind kind) {
    const std::vector<engine::Ref<engine::Node>>* buttons = nullptr;
    switch (kind) {
        case Kind::Colour:
            buttons = &UI_ColorsObj;
            break;
        case Kind::Tyres:
            buttons = &UI_TyresObj;
            break;
        case Kind::Spoiler:
            buttons = &UI_SpoilersObj;
            break;
        case Kind::Decals:
            buttons = &UI_DecalsObj;
            break;
    }
    const int id = robotId(*runtime());
    const engine::Store& store = storedData();
    // The position in the button list is the option number. Counting starts at 1 because option 0
    // is free and has no price to show; an empty list simply skips the loop.
    for (std::size_t i = 1; i < buttons->size(); ++i) {
        const engine::Ref<engine::Node>& button = (*buttons)[i];
        // The label is looked for on the button's first child only, and the count is tested first
        // so that child(0) exists. A button built differently is passed over and the others are
        // still updated.
        if (!button || button->childCount() == 0) continue;
        auto* label = button->child(0)->getComponent<engine::ui::Text>();
        if (!label) continue;
        const int option = static_cast<int>(i);
        std::string key;
        // These must be the same keys that choose() tests, or a label could say "Purchased" while
        // the buy button still appears.
        switch (kind) {
            case Kind::Colour:
                key = keys::colorPurchased(id, option);
                break;
            case Kind::Tyres:
                key = keys::tyrePurchased(id, option);
                break;
            case Kind::Spoiler:
                key = keys::spoilerPurchased(id, option);
                break;
            case Kind::Decals:
                key = keys::decalsPurchased(id, option);
                break;
        }
        // The price is written out in the text, so a change to kOptionPrice has to be made here
        // too.
        label->text = store.getInt(key, 0) == kOwned ? "Purchased" : "Price:100";
    }
}

void ZN_Customization::isColorPurchased() {
    refreshLabels(Kind::Colour);
}
void ZN_Customization::isTyrePurchased() {
    refreshLabels(Kind::Tyres);
}
void ZN_Customization::isSpoilerPurchased() {
    refreshLabels(Kind::Spoiler);
}
void ZN_Customization::isDecalPurchased() {
    refreshLabels(Kind::Decals);
}

void ZN_Customization::backBtn() {
    playBtnSound();
    // Undoes a colour that was only previewed by painting the stored one, or option 0 if nothing
    // was ever stored. This happens before the screen's event is invoked.
    paint(storedData().getInt(keys::playerColor(robotId(*runtime())), 0));
    if (ZN_PlayerSelection::instance(*runtime()))
        ZN_PlayerSelection::instance(*runtime())->backtoPlayerSelection.invoke();
    if (PlayerCustomization* robot = PlayerCustomization::instance(*runtime())) {
        // The other three categories are left to the robot itself, which is given no ids here.
        robot->checkTyres();
        robot->checkSpoilers();
        robot->checkDecals();
    }
}

void ZN_Customization::playBtnSound() {
    ZN_SoundManager::click(*runtime());
}

// Can be const because only the renderers' materials change, not the lists. Unset entries in
// either list are skipped.
void playerStats::paint(const glm::vec4& colour) const {
    for (const auto& renderer : playerMat) {
        if (renderer) renderer->material.setColor(colour);
    }
    for (const auto& renderer : playerPaint) {
        if (renderer) renderer->material.setColor(colour);
    }
}

void playerStats::describe(engine::Schema<playerStats>& s) {
    s.field("playerMat", &playerStats::playerMat).field("playerPaint", &playerStats::playerPaint);
}

// The tab flags are registered as fields, but onEnable() calls colors(), which overwrites all
// four; activeColorID is not reset there. The strings are separate from the C++ names, so renaming
// a member does not change the name it is registered under.
void ZN_Customization::describe(engine::Schema<ZN_Customization>& s) {
    s.field("defaultColor", &ZN_Customization::defaultColor)
        .field("allColors", &ZN_Customization::allColors)
        .field("UI_ColorsObj", &ZN_Customization::UI_ColorsObj)
        .field("UI_TyresObj", &ZN_Customization::UI_TyresObj)
        .field("UI_SpoilersObj", &ZN_Customization::UI_SpoilersObj)
        .field("UI_DecalsObj", &ZN_Customization::UI_DecalsObj)
        .field("Players", &ZN_Customization::Players)
        .field("insufficentCash", &ZN_Customization::insufficentCash)
        .field("successfullyPurchased", &ZN_Customization::successfullyPurchased)
        .field("buyColorsBtn", &ZN_Customization::buyColorsBtn)
        .field("buyTyresBtn", &ZN_Customization::buyTyresBtn)
        .field("buySpoilerBtn", &ZN_Customization::buySpoilerBtn)
        .field("buyDecalsBtn", &ZN_Customization::buyDecalsBtn)
        .field("colorBar", &ZN_Customization::colorBar)
        .field("tyreBar", &ZN_Customization::tyreBar)
        .field("cameraColorPosition", &ZN_Customization::cameraColorPosition)
        .field("cameraTyrePosition", &ZN_Customization::cameraTyrePosition)
        .field("cameraSpoilerPosition", &ZN_Customization::cameraSpoilerPosition)
        .field("colorPosition", &ZN_Customization::colorPosition)
        .field("tyrePosition", &ZN_Customization::tyrePosition)
        .field("spoilerPosition", &ZN_Customization::spoilerPosition)
        .field("decalsPosition", &ZN_Customization::decalsPosition)
        .field("activeColorID", &ZN_Customization::activeColorID)
        .operation("colors", &ZN_Customization::colors)
        .operation("tyres", &ZN_Customization::tyres)
        .operation("Spoilers", &ZN_Customization::Spoilers)
        .operation("Decals", &ZN_Customization::Decals)
        .operation("engines", &ZN_Customization::engines)
        .operation("updateColor", &ZN_Customization::updateColor)
        .operation("updateTyres", &ZN_Customization::updateTyres)
        .operation("updateSpoiler", &ZN_Customization::updateSpoiler)
        .operation("updateDecals", &ZN_Customization::updateDecals)
        .operation("buyColor", &ZN_Customization::buyColor)
        .operation("buyTyres", &ZN_Customization::buyTyres)
        .operation("buySpoiler", &ZN_Customization::buySpoiler)
        .operation("buyDecals", &ZN_Customization::buyDecals)
        .operation("isColorPurchased", &ZN_Customization::isColorPurchased)
        .operation("isTyrePurchased", &ZN_Customization::isTyrePurchased)
        .operation("isSpoilerPurchased", &ZN_Customization::isSpoilerPurchased)
        .operation("isDecalPurchased", &ZN_Customization::isDecalPurchased)
        .operation("onStart", &ZN_Customization::onStart)
        .operation("backBtn", &ZN_Customization::backBtn)
        .operation("playBtnSound", &ZN_Customization::playBtnSound);
}
