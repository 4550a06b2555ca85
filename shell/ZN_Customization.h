#pragma once
// The customisation panel inside the robot-selection scene: body colour, feet, back fins and
// decals for the robot on show. Every option but the first of each category costs 100 coins and
// is owned per robot once bought; choosing previews it at once (an owned one is also fitted),
// the camera glides to the category's pose, and leaving restores what is fitted.

#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/ui/Image.h"

/// One robot of the selection list: the renderers whose colour is the robot's body colour. A
/// mesh renderer takes the colour as it is; a model renderer tints its model's "Paint" materials
/// with it, so the metal, glass and lights of the model keep their own colours.
struct playerStats {
    std::vector<engine::Ref<engine::render::MeshRenderer>> playerMat;
    std::vector<engine::Ref<engine::render::ModelRenderer>> playerPaint;

    /// Gives every renderer of the robot the body colour `colour`.
    void paint(const glm::vec4& colour) const;

    static void describe(engine::Schema<playerStats>& s);
};

class ZN_Customization : public engine::Component {
public:
    static constexpr int kOptionPrice = 100;

    engine::Ref<engine::ui::Image> defaultColor;  ///< swatch of colour option 0
    std::vector<glm::vec4> allColors;
    std::vector<engine::Ref<engine::Node>> UI_ColorsObj;
    std::vector<engine::Ref<engine::Node>> UI_TyresObj;
    std::vector<engine::Ref<engine::Node>> UI_SpoilersObj;
    std::vector<engine::Ref<engine::Node>> UI_DecalsObj;
    std::vector<playerStats> Players;
    engine::Ref<engine::Node> insufficentCash;
    engine::Ref<engine::Node> successfullyPurchased;
    engine::Ref<engine::Node> buyColorsBtn;
    engine::Ref<engine::Node> buyTyresBtn;
    engine::Ref<engine::Node> buySpoilerBtn;
    engine::Ref<engine::Node> buyDecalsBtn;
    engine::Ref<engine::Node> colorBar;
    engine::Ref<engine::Node> tyreBar;
    engine::Ref<engine::Node> cameraColorPosition;
    engine::Ref<engine::Node> cameraTyrePosition;
    engine::Ref<engine::Node> cameraSpoilerPosition;
    bool colorPosition = false;
    bool tyrePosition = false;
    bool spoilerPosition = false;
    bool decalsPosition = false;
    int activeColorID = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Category tabs.
    void colors();
    void tyres();
    void Spoilers();
    void Decals();
    void engines();
    // Choosing an option.
    void updateColor(int colorID);
    void updateTyres(int tyresID);
    void updateSpoiler(int SpoilerID);
    void updateDecals(int DecalsID);
    // Buying the previewed option.
    void buyColor();
    void buyTyres();
    void buySpoiler();
    void buyDecals();
    // Option labels: "Purchased" or "Price:100".
    void isColorPurchased();
    void isTyrePurchased();
    void isSpoilerPurchased();
    void isDecalPurchased();
    /// Opening: the colour bar shown, the feet bar hidden.
    void onStart() override;
    void backBtn();
    void playBtnSound();

    static void describe(engine::Schema<ZN_Customization>& s);

private:
    enum class Kind { Colour, Tyres, Spoiler, Decals };
    void selectTab(Kind kind);
    void hideBuyButtons();
    /// The shared part of choosing option `k`: hides or shows the buy button, stores the fitted
    /// option when it is free or owned.
    void choose(Kind kind, int k);
    /// Spends the option price; false (with the insufficient-cash pop-up) when there is not enough.
    bool pay();
    void paint(int colour);
    void refreshLabels(Kind kind);
    void glideTo(const engine::Ref<engine::Node>& pose);
};
