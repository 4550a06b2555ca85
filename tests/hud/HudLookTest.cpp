// Colours: the colour manager's preserved channels, the team palette and its colour-blind
// variant, and the hologram's shader values.

#include "engine/render/scene/MeshRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "hud/HUDHologram.h"
#include "hud/HudPalette.h"
#include "hud/UIColorManager.h"
#include "tests/hud/HudFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

// Each colour goes through ColorParameters and back, alpha included. The last one is a grey: its
// saturation is 0, so whatever hue it is given must not tint the result.
TEST(HudColors, HsvRoundTrip) {
    const glm::vec4 colors[] = {
        {1, 0, 0, 1}, {0.2f, 0.56f, 1, 0.5f}, {0.9f, 0.62f, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
    for (const auto& c : colors) {
        const glm::vec4 back = ColorParameters::From(c).ToColor();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(back[i], c[i], 1e-4f);
    }
}

// The authored colour (0.5, 0.25, 0.25) has lightness 0.5, its largest channel. Pure blue brings
// hue 2/3, saturation 1 and lightness 1, so with lightness preserved the image should end as a
// half-bright blue.
TEST_F(HudFixture, ColorManagerKeepsWhatItIsToldToPreserve) {
    engine::Node* n = canvasNode_->createChild("Marker");
    auto* image = n->addComponent<engine::ui::Image>();
    image->color = {0.5f, 0.25f, 0.25f, 0.4f};  // dim and translucent as authored
    auto* manager = n->addComponent<UIColorManager>();
    manager->images = {image};
    manager->preserveAlpha = true;
    manager->preserveLightness = true;
    // Called only after the image list and both flags are filled in, and before the first SetColor
    // overwrites the authored colour that the later checks rely on.
    manager->onCreate();
    manager->SetColor({0, 0, 1, 1});
    const ColorParameters got = ColorParameters::From(image->color);
    EXPECT_NEAR(got.hue, 2.0f / 3.0f, 1e-3f);  // the new hue
    EXPECT_NEAR(got.lightness, 0.5f, 1e-3f);   // the authored lightness
    EXPECT_NEAR(got.saturation, 1.0f, 1e-3f);  // the new saturation
    EXPECT_NEAR(image->color.a, 0.4f, 1e-4f);
    // With the flag off the image is expected to be opaque: neither the authored 0.4 nor the 0.2
    // of the colour passed in shows up.
    manager->preserveAlpha = false;
    manager->SetColor({0, 0, 1, 0.2f});
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(HudFixture, StoredSettingPicksTheColourBlindPalette) {
    Team friendly, neutral;
    engine::Node* root = scene_->createRoot("HudRoot");
    // The root stays inactive for the whole test, so the palette gets in through the direct Apply
    // calls below.
    root->setActive(false);
    auto* applier = root->addComponent<HudPaletteApplier>();
    applier->friendlyTeam = &friendly;
    applier->hostileTeam = &enemy_;
    applier->neutralTeam = &neutral;
    // Apply receives only a palette, so the boxes are put under the applier's root, where it has
    // to reach their teamColors.
    boxes_->node()->setParent(root, false);
    for (int setting : {0, 1}) {
        h_.store().setInt(kColourBlindPaletteKey, setting);
        const HudPalette& p = setting ? HudPalette::ColourBlind() : HudPalette::Standard();
        // Compares addresses, not colours: Current hands out one of the two shared palettes, and
        // has to notice that the stored setting changed between the two passes.
        EXPECT_EQ(&HudPalette::Current(), &p);
        applier->Apply(HudPalette::Current());
        EXPECT_EQ(HUDTargetBoxes::ColorFor(&enemy_, boxes_->teamColors, {}), p[HudRole::Enemy]);
        EXPECT_EQ(HUDTargetBoxes::ColorFor(&friendly, boxes_->teamColors, {}), p[HudRole::Friendly]);
    }
    // The colour-blind pair differs in lightness as well as hue.
    const auto& cb = HudPalette::ColourBlind();
    // Hue runs from 0 to 1 round the colour circle, so a gap of 0.3 is 108 degrees.
    EXPECT_GT(std::abs(ColorParameters::From(cb[HudRole::Friendly]).hue -
                       ColorParameters::From(cb[HudRole::Enemy]).hue),
              0.3f);
}

TEST_F(HudFixture, HologramShaderValues) {
    engine::Node* parent = scene_->createRoot("HoloParent");
    auto* controller = scene_->createRoot("Holo")->addComponent<HUDHologramController>();
    controller->hologramParent = parent;
    controller->defaultColor = {1, 0, 0, 1};
    engine::Node* model = scene_->createRoot("Model");
    auto* renderer = model->createChild("Mesh")->addComponent<engine::render::MeshRenderer>();
    auto* hologram = model->addComponent<Hologram>();
    hologram->bounds.size = {4, 6, 2};  // mean size 4
    hologram->onCreate();
    controller->SetHologram(hologram);
    EXPECT_EQ(model->parent(), parent);
    // The model is shrunk until its mean size is 0.3. With (4 + 6 + 2) / 3 = 4 the factor is
    // 0.075, and the shader must get the same factor as the node.
    EXPECT_FLOAT_EQ(renderer->material.GetFloat("_Scale"), 0.3f / 4.0f);
    EXPECT_FLOAT_EQ(model->localScale().x, 0.3f / 4.0f);
    EXPECT_EQ(renderer->material.GetColor("_RimColor"), glm::vec4(1, 0, 0, 1));
    const glm::vec4 outline = renderer->material.GetColor("_OutlineColor");
    // The outline keeps the hue of the rim colour at half its saturation: red has saturation 1, so
    // 0.5 is expected.
    EXPECT_NEAR(ColorParameters::From(outline).saturation, 0.5f, 1e-3f);
    EXPECT_NEAR(ColorParameters::From(outline).hue, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
