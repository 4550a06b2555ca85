/*
 * Plays the customization panel as a player would, by clicking through the selection scene, and
 * checks the three places a choice shows up: the robot on the podium, the store, and the robot
 * fielded in a level. The store links them, since the panel writes fitted and bought options there
 * and a level loaded later dresses its robot from the same keys. The tests cover previews,
 * purchases, how parts and paint are attached to the models, and the camera's moves between tabs.
 */
#include <set>

#include "engine/audio/NullAudioDevice.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ModelRenderer.h"
#include "mission/Repaint.h"
#include "shell/FittedPaint.h"
#include "shell/PlayerCustomization.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_Customization.h"
#include "shell/ZN_PlayerSelection.h"
#include "tests/shell/ShellFixture.h"

namespace {

class Customization : public ShellFixture {
protected:
    // Reloads the scene each time, so anything put in the store beforehand is there when the panel
    // starts. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    ZN_Customization& open() {
        EXPECT_TRUE(h.load("ZN_PlayerSelection"));
        h.step();
        EXPECT_TRUE(h.click("/Canvas/Selection/Customize"));
        h.step();
        auto* panel = h.find("/Canvas/Customization")->getComponent<ZN_Customization>();
        EXPECT_TRUE(panel->isActiveAndEnabled());
        return *panel;
    }
    // Passes null through, so the result of a failed lookup can be handed in directly.
    static engine::render::ModelRenderer* drawnAt(const engine::Node* n) {
        return n ? n->getComponent<engine::render::ModelRenderer>() : nullptr;
    }
    glm::vec4 bodyColour() { return drawnAt(h.find(kTorso))->material.color(); }
    static constexpr const char* kTorso = "/Robots/Robot0/Hips/Gimbal/Torso";
    // The assertion leaves only this helper when the click fails; the calling test goes on.
    void tab(const char* name) {
        ASSERT_TRUE(h.click(std::string("/Canvas/Customization/Bottom/Tabs/") + name));
    }
    // The index is the last part of the path: option("ColourBar", 2) gives
    // /Canvas/Customization/Bottom/ColourBar/2.
    static std::string option(const char* bar, int i) {
        return std::string("/Canvas/Customization/Bottom/") + bar + "/" + std::to_string(i);
    }
};

TEST_F(Customization, AnUnownedColourPreviewsAndBackRestoresTheFittedOne) {
    ZN_Customization& panel = open();
    const glm::vec4 standard = bodyColour();
    // Taken before the preview, as the hips are not in the paint list and must look the same
    // afterwards.
    const glm::vec4 hips = drawnAt(h.find("/Robots/Robot0/Hips"))->material.color();
    ASSERT_TRUE(h.click(option("ColourBar", 2)));
    ASSERT_FALSE(panel.Players[0].playerPaint.empty());
    for (const auto& renderer : panel.Players[0].playerPaint)
        EXPECT_EQ(renderer->material.color(), panel.allColors[2]) << renderer->node()->path();
    EXPECT_EQ(drawnAt(h.find("/Robots/Robot0/Hips"))->material.color(), hips);  // bare metal stays bare
    EXPECT_TRUE(active("/Canvas/Customization/Bottom/BuyColour"));
    // A preview changes only the materials, which is why Back can return to the fitted colour.
    EXPECT_FALSE(h.store().has("PlayerColor0playerStats"));
    ASSERT_TRUE(h.click("/Canvas/Customization/Back"));
    EXPECT_EQ(bodyColour(), standard);
    EXPECT_FALSE(active("/Canvas/Customization"));
    EXPECT_TRUE(active("/Canvas/Selection"));
}

// Tries each category with one coin too few and with the exact price. With 99 coins nothing is
// taken or written and the refusal shows; with 100 the balance falls to 0, and the option becomes
// both owned and fitted.
TEST_F(Customization, EveryCategoryCostsOneHundredAndOneCoinShortWritesNothing) {
    struct Case {
        const char* tab;
        const char* bar;
        const char* buy;
        const char* owned;
        const char* fitted;
    };
    // The owned keys end in the robot and then the option, so 02 is robot 0 with option 2. An
    // owned option is stored as the value 2, which has nothing to do with its index.
    const Case cases[] = {
        {"Colour", "ColourBar", "BuyColour", "colorPurchased02", "PlayerColor0playerStats"},
        {"Feet", "FeetBar", "BuyFeet", "tyrePurchased02", "PlayerTyres0"},
        {"Fins", "FinsBar", "BuyFins", "spoilerPurchased02", "PlayerSpoilers0"},
        {"Decals", "DecalsBar", "BuyDecals", "decalsPurchased02", "PlayerDecals0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        for (int coins : {99, 100}) {
            // Wiped for each round, or an option bought in an earlier round would already be
            // owned.
            h.store().removeAll();
            data.setCoins(coins);
            ASSERT_TRUE(h.load("ZN_MainMenu"));  // brings the run-wide sound manager
            open();
            tab(c.tab);
            ASSERT_TRUE(h.click(option(c.bar, 2)));
            // The tab and option clicks come before this, so only sounds caused by the buy button
            // are examined.
            h.audio().clearRecords();
            ASSERT_TRUE(h.click(std::string("/Canvas/Customization/Bottom/") + c.buy));
            const bool bought = coins == 100;
            // A refusal is heard as well as seen.
            bool knocked = false;
            for (std::size_t i = 0; i < h.audio().records().size(); ++i)
                knocked |= h.audio().records()[i].clip->name().find("hit") != std::string::npos;
            EXPECT_EQ(knocked, !bought);
            EXPECT_EQ(data.Coins(), bought ? 0 : 99);
            EXPECT_EQ(h.store().getInt(c.owned, 0), bought ? 2 : 0);
            // The fallback is -1 because 0 is a real option; it tells a key that was never written
            // from a fitted option 0.
            EXPECT_EQ(h.store().getInt(c.fitted, -1), bought ? 2 : -1);
            EXPECT_EQ(active("/Canvas/Customization/NotEnoughCoins"), !bought);
            EXPECT_EQ(active("/Canvas/Customization/Purchased"), bought);
            EXPECT_EQ(h.textAt(option(c.bar, 2) + "/Price"), bought ? "Purchased" : "Price:100");
            // The neighbouring option keeps its price, so buying one does not mark the rest of the
            // bar.
            EXPECT_EQ(h.textAt(option(c.bar, 1) + "/Price"), "Price:100");
        }
    }
}

TEST_F(Customization, FittedPartsShowOnTheRobotAndUnboughtPreviewsVanishOnBack) {
    // Marks option 1 as owned by robot 0 but not as fitted; the key ends in robot 0, option 1, and
    // 2 is the owned value.
    h.store().setInt("spoilerPurchased01", 2);
    open();
    const std::string fins = std::string(kTorso) + "/Fins/";
    // No stored spoiler: none shown.
    EXPECT_FALSE(active((fins + "Jet").c_str()));
    tab("Fins");
    ASSERT_TRUE(h.click(option("FinsBar", 1)));  // owned: fitted at once
    EXPECT_EQ(h.store().getInt("PlayerSpoilers0", -1), 1);
    ASSERT_TRUE(h.click(option("FinsBar", 2)));  // not owned: preview only
    EXPECT_TRUE(active((fins + "Wings").c_str()));
    // Back returns to what the store holds, not to the last click: option 1, the antennas, was
    // stored, while the wings of option 2 were only previewed.
    ASSERT_TRUE(h.click("/Canvas/Customization/Back"));
    EXPECT_FALSE(active((fins + "Wings").c_str()));
    EXPECT_TRUE(active((fins + "Antennas").c_str()));

    // Option 0 is free and becomes the fitted one.
    ASSERT_TRUE(h.click("/Canvas/Selection/Customize"));
    tab("Fins");
    ASSERT_TRUE(h.click(option("FinsBar", 0)));
    EXPECT_FALSE(active("/Canvas/Customization/Bottom/BuyFins"));
    // No purchase was made for option 0, yet the click stores it. Until then the key held 1.
    EXPECT_EQ(h.store().getInt("PlayerSpoilers0", -1), 0);
    ASSERT_TRUE(h.click("/Canvas/Customization/Back"));
    EXPECT_TRUE(active((fins + "Jet").c_str()));
}

TEST_F(Customization, EveryRobotWearsItsPartsOnItsModelAndTakesItsColourOnItsPaint) {
    ASSERT_TRUE(h.load("ZN_PlayerSelection"));
    const auto& panel = *h.find("/Canvas/Customization")->getComponent<ZN_Customization>();
    ASSERT_EQ(panel.Players.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::Node* robot = h.find("/Robots/Robot" + std::to_string(i));
        const auto* custom = robot->getComponent<PlayerCustomization>();
        // The nearest node above a part that draws a mesh of the robot's model.
        auto wornOn = [](const engine::Node* part) {
            // Climbs from the part's parent and stops at the first node with a model renderer, so
            // plain grouping nodes between the part and the body do not matter. Reaching the top
            // yields "nothing", which fails the comparison with a message.
            const engine::Node* n = part->parent();
            while (n && !drawnAt(n))
                n = n->parent();
            return n ? drawnAt(n)->mesh : std::string("nothing");
        };
        // Each option draws something, so fitting it changes the robot.
        auto drawsSomething = [](const engine::Node* part) {
            std::vector<engine::render::MeshRenderer*> shapes;
            part->getComponentsInChildren(shapes, true);
            return !shapes.empty();
        };
        ASSERT_EQ(custom->tyres.size(), 2u);
        for (const TyresModel& foot : custom->tyres) {
            ASSERT_EQ(foot.Models.size(), 3u);
            for (const auto& model : foot.Models) {
                // The first letter of the foot's name picks the side, so a name starting with L
                // must hang on the mesh FootL.
                EXPECT_EQ(wornOn(model.get()), std::string("Foot") + foot.name[0]) << model->path();
                EXPECT_TRUE(drawsSomething(model.get())) << model->path();
            }
        }
        for (const auto* kind : {&custom->spoilers, &custom->decals}) {
            ASSERT_EQ(kind->size(), 3u);
            for (const auto& part : *kind) {
                EXPECT_EQ(wornOn(part.get()), "Torso") << part->path();
                EXPECT_TRUE(drawsSomething(part.get())) << part->path();
            }
        }
        // The paint list is exactly the robot's renderers that wear its colour.
        std::vector<engine::render::ModelRenderer*> renderers;
        robot->getComponentsInChildren(renderers, true);
        // Sets make the comparison independent of order and catch both a painted renderer missing
        // from the list and a listed one that does not wear the colour. A renderer listed twice
        // would go unnoticed.
        std::set<const engine::render::ModelRenderer*> painted, listed;
        for (const auto* r : renderers)
            if (r->material.color() == custom->defaultColor) painted.insert(r);
        for (const auto& r : panel.Players[static_cast<std::size_t>(i)].playerPaint)
            listed.insert(r.get());
        // Without this, a robot with no painted parts and an empty list would pass as equal.
        EXPECT_FALSE(painted.empty());
        EXPECT_EQ(listed, painted);
    }
}

TEST_F(Customization, TabsGlideTheCameraToTheirPoseAndDecalsLeaveItWhereItIs) {
    open();
    engine::Node* camera = h.find("/Env/MainCamera");
    tab("Feet");
    // Thirty frames give the glide time to finish; the small tolerance below allows for rounding
    // in the interpolation.
    h.step(30);
    EXPECT_NEAR(glm::distance(camera->position(), h.find("/Env/Poses/Feet")->position()), 0.0f, 1e-3f);
    tab("Decals");
    // Taken after the click on Decals and compared exactly, so even a slight drift during the next
    // thirty frames fails.
    const glm::vec3 before = camera->position();
    h.step(30);
    EXPECT_EQ(camera->position(), before);
    ASSERT_TRUE(h.click("/Canvas/Customization/Back"));
    h.step(30);  // closing sends the camera back to the selection view
    EXPECT_NEAR(glm::distance(camera->position(), h.find("/Env/Poses/Default")->position()), 0.0f, 1e-3f);
    // Opened again in the same visit, the panel's glide is the only one: the camera reaches the
    // tab's pose instead of settling between it and the selection view.
    ASSERT_TRUE(h.click("/Canvas/Selection/Customize"));
    // Gives the reopened panel a frame of its own before the tab is clicked.
    h.step();
    tab("Feet");
    h.step(30);
    EXPECT_NEAR(glm::distance(camera->position(), h.find("/Env/Poses/Feet")->position()), 0.0f, 1e-3f);
    ASSERT_TRUE(h.click("/Canvas/Customization/Back"));
    h.step(30);
    EXPECT_NEAR(glm::distance(camera->position(), h.find("/Env/Poses/Default")->position()), 0.0f, 1e-3f);
}

TEST_F(Customization, TheFieldedRobotWearsWhatWasFittedOnThePodium) {
    // Bulldog (robot 1) with claws, wings and the emblem fitted; the enemy scout wears none.
    h.store().setInt(keys::playerTyres(1), 2);
    h.store().setInt(keys::playerSpoilers(1), 2);
    h.store().setInt(keys::playerDecals(1), 1);
    h.store().setInt(keys::playerColor(1), 1);  // the second colour on offer
    data.setfinalPlayer(1);
    playLevel(0, true);
    h.step(2);
    const auto shown = [&](const std::string& path) {
        const engine::Node* n = h.find(path);
        EXPECT_NE(n, nullptr) << path;
        // Looks at the whole chain of parents, since an active part below an inactive one is not
        // visible. A mistyped path cannot pass as hidden, because the missing node is reported
        // first.
        return n && n->activeInHierarchy();
    };
    const std::string robot = "/Robots/Robot1/Hips";
    for (const char* foot : {"/LegL/ShinL/FootL/", "/LegR/ShinR/FootR/"}) {
        EXPECT_TRUE(shown(robot + foot + "Claws"));
        EXPECT_FALSE(shown(robot + foot + "Boots"));
    }
    EXPECT_TRUE(shown(robot + "/Gimbal/Torso/Fins/Wings"));
    EXPECT_FALSE(shown(robot + "/Gimbal/Torso/Fins/Jet"));
    EXPECT_TRUE(shown(robot + "/Gimbal/Torso/Decals/Emblem"));
    // The enemy has the same part names under its own root, so a stored choice applied to every
    // robot would show here.
    const std::string enemy = "/Levels/Level0/Enemies/Enemy0/Robot/Hips";
    EXPECT_TRUE(shown(enemy + "/LegL/ShinL/FootL/Boots"));
    EXPECT_FALSE(shown(enemy + "/Gimbal/Torso/Fins/Wings"));
    EXPECT_FALSE(shown(enemy + "/Gimbal/Torso/Decals/Emblem"));
    // The painted parts take the fitted colour; the enemy keeps its standard one.
    const auto colour = [&](const std::string& path) {
        return h.find(path)->getComponent<engine::render::ModelRenderer>()->material.color();
    };
    // Index 1 matches the colour stored above, and the expected value comes from the component's
    // own list rather than being repeated in the test.
    const glm::vec4 fitted = h.find("/Robots/Robot1/PlayerControls")->getComponent<FittedPaint>()->colors[1];
    EXPECT_EQ(colour(robot + "/Gimbal/Torso"), fitted);
    // The enemy scout wears the enemy's paint instead of the scout's own colour.
    const auto* enemyPaint =
        h.find("/Levels/Level0/Enemies/Enemy0/Robot/EnemyPaint")->getComponent<Repaint>();
    EXPECT_EQ(colour(enemy + "/Gimbal/Torso"), enemyPaint->to);
    // If both colours were equal, the check above would pass even when no repainting had taken
    // place.
    EXPECT_NE(enemyPaint->to, enemyPaint->from);
}

}  // namespace
