// Material properties by interned id, their content form, the hit-flash slots the render
// service hands to the device, and the light's presets.

#include <gtest/gtest.h>

#include "engine/content/CodecJson.h"
#include "engine/content/ReadContext.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderService.h"

namespace engine::render {
namespace {

// One id is built from a literal and the other from a string joined at run time, so their equality
// has to come from the text and not from a shared pointer.
TEST(MaterialPropertyId, SameNameSameIdAndTheNameComesBack) {
    const MaterialPropertyId a("_EffectPosition3"), b(std::string("_EffectPosition") + "3");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, property::effectPosition(3));
    EXPECT_EQ(a.name(), "_EffectPosition3");
    EXPECT_FALSE(MaterialPropertyId("_EffectPosition4") == a);
    EXPECT_EQ(MaterialPropertyId("").value(), 0u);
    // Slots count from 0, so kEffectSlots is the first index past the end and must give the value
    // 0, not an id that could be set by mistake.
    EXPECT_EQ(property::effectPosition(kEffectSlots).value(), 0u) << "past the last slot: no property";
}

// Covers setting by id and by name on the same entry, then reading from JSON and writing back.
TEST(MaterialSettings, SetAndGetByNameOrIdAgreeAndContentRoundTrips) {
    MaterialSettings m;
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1.0f)) << "white until set";
    m.SetColor(property::color(), {0.1f, 0.2f, 0.3f, 1});
    m.SetColor("_Color", {0.4f, 0.5f, 0.6f, 1});  // replaces, never duplicates
    EXPECT_EQ(m.colors.size(), 1u);
    EXPECT_EQ(m.GetColor(property::color()), glm::vec4(0.4f, 0.5f, 0.6f, 1));
    m.SetVector(property::effectPosition(0), {1, 2, 3, 0.5f});
    // A value stored with SetVector is found by HasColor, so vectors and colours share one set of
    // names.
    EXPECT_TRUE(m.HasColor("_EffectPosition0"));
    // Nothing has set this property, so the caller's fallback of 0.7 comes back.
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness", 0.7f), 0.7f);

    // The kind of JSON value tells the properties apart: an array is a colour, a number a float
    // and a string a texture path.
    const Json j = Json::parse(R"({"_Color": [0.5, 0.25, 1, 1], "_Glossiness": 0.5,
                                   "_MainTex": "textures/a.png", "unlit": true})");
    MaterialSettings read;
    ReadContext ctx(nullptr, "test.json");
    Codec<MaterialSettings>::read(j, read, ctx);
    ASSERT_FALSE(ctx.failed());
    EXPECT_EQ(read.GetColor("_Color"), glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_FLOAT_EQ(read.GetFloat(property::glossiness()), 0.5f);
    ASSERT_NE(read.GetTexture(property::mainTex()), nullptr);
    EXPECT_EQ(*read.GetTexture(property::mainTex()), "textures/a.png");
    WriteContext out(nullptr);
    // Comparing the whole object also proves that properties never set are not written out.
    EXPECT_EQ(Codec<MaterialSettings>::write(read, out), j);

    ReadContext bad(nullptr, "bad.json");
    // The key lacks the known spelling, and it must be an error that names it, not a silently
    // ignored entry.
    Codec<MaterialSettings>::read(Json::parse(R"({"colour": [1, 1, 1, 1]})"), read, bad);
    ASSERT_TRUE(bad.failed());
    EXPECT_NE(bad.errors().front().find("unknown material property 'colour'"), std::string::npos);
}

// Follows effect slots from a node's material into the frame: positions are moved to world space,
// slots with zero strength are dropped and the rest are packed together.
TEST(RenderServiceEffects, SlotsTravelToTheFrameInWorldSpaceAndFadedOnesAreLeftOut) {
    Runtime rt;
    auto* service =
        rt.addService(std::make_unique<RenderService>(std::make_unique<NullRenderDevice>(), nullptr));
    Scene& s = rt.activate(std::make_unique<Scene>("Shield"));
    Node* n = s.createRoot("Shield");
    n->setPosition({10, 0, 0});
    n->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto* shield = n->addComponent<MeshRenderer>();
    shield->size = {3, 3, 3};  // the slots are in the node's space, not scaled by the mesh size
    shield->material.SetVector(property::effectPosition(0), {0, 0, 1, 0.8f});
    shield->material.SetColor(property::effectColor(0), {1, 0, 0, 1});
    shield->material.SetVector(property::effectPosition(1), {5, 5, 5, 0.0f});  // faded out
    shield->material.SetVector(property::effectPosition(2), {0, 1, 0, 0.5f});  // no colour: white
    s.createRoot("Plain")->addComponent<MeshRenderer>();

    FrameDescription frame;
    service->describe(rt, frame);
    ASSERT_EQ(frame.items.size(), 2u);
    // The order of the two items is not relied on; the one with an effects index is the shield.
    const DrawItem& item = frame.items[0].material.effects >= 0 ? frame.items[0] : frame.items[1];
    const DrawItem& plain = &item == &frame.items[0] ? frame.items[1] : frame.items[0];
    EXPECT_EQ(plain.material.effects, -1);
    // Only the shield adds an entry; an item without effects carries -1 and takes no place in the
    // list.
    ASSERT_EQ(frame.effects.size(), 1u);
    const EffectSlots& slots = frame.effects[static_cast<std::size_t>(item.material.effects)];
    ASSERT_EQ(slots.count, 2u);
    // Local (0, 0, 1) turns to (1, 0, 0) and the node's x of 10 makes it 11. Applying the mesh
    // size of 3 too would give 13.
    EXPECT_NEAR(slots.positions[0].x, 11.0f, 1e-4f);  // local +z turned to world +x
    EXPECT_NEAR(slots.positions[0].z, 0.0f, 1e-4f);
    // The w component is the strength, so it passes through unchanged by the transform.
    EXPECT_FLOAT_EQ(slots.positions[0].w, 0.8f);
    EXPECT_EQ(slots.colours[0], glm::vec4(1, 0, 0, 1));
    // This is slot 2 of the material, moved to index 1 because slot 1 was left out. The turn about
    // y leaves its height at 1.
    EXPECT_NEAR(slots.positions[1].y, 1.0f, 1e-4f);
    EXPECT_EQ(slots.colours[1], glm::vec4(1.0f));
}

TEST(LightPresets, DuskSetsTheWholeSetupWhenEnabledAndCustomKeepsTheFields) {
    Runtime rt;
    auto* service =
        rt.addService(std::make_unique<RenderService>(std::make_unique<NullRenderDevice>(), nullptr));
    Scene& s = rt.activate(std::make_unique<Scene>("Lights"));
    Node* n = s.createRoot("Sun");
    // The node is inactive while the light is set up, so that activating it afterwards applies the
    // chosen preset.
    n->setActive(false);
    auto* sun = n->addComponent<Light>();
    sun->preset = Light::Preset::Dusk;
    sun->horizonColor = {0, 1, 0};  // overridden by the preset
    n->setActive(true);
    FrameDescription frame;
    service->describe(rt, frame);
    EXPECT_GT(frame.light.colour.r, frame.light.colour.b + 0.4f) << "a warm low sun";
    EXPECT_GT(frame.environment.horizonColour.r, frame.environment.horizonColour.g);
    EXPECT_LT(frame.environment.skyColour.r, 0.3f) << "a deep blue zenith";
    EXPECT_GT(frame.environment.fogDensity, 0.0f);
    // The preset is written into the light's own fields, replacing the green set above, and the
    // frame repeats them.
    EXPECT_EQ(frame.environment.horizonColour, sun->horizonColor);

    sun->preset = Light::Preset::Custom;
    sun->fogDensity = 0.02f;
    sun->exposure = 1.5f;
    // Switching the node off and on enables the light again, this time with Custom, which must
    // leave the two edited fields alone.
    n->setActive(false);
    n->setActive(true);
    service->describe(rt, frame);
    EXPECT_FLOAT_EQ(frame.environment.fogDensity, 0.02f);
    EXPECT_FLOAT_EQ(frame.environment.exposure, 1.5f);
    n->setActive(false);
    // The same frame is reused and still holds a fog density of 0.02, so describe has to reset the
    // values when no light is active.
    service->describe(rt, frame);
    EXPECT_FALSE(frame.light.enabled);
    EXPECT_FLOAT_EQ(frame.environment.fogDensity, 0.0f) << "no sun: no fog left over";
}

}  // namespace
}  // namespace engine::render
