/*
 * Drives the robot selection screen through its real scene: each test opens it, presses buttons by
 * node path, then checks what the screen shows, what the store holds and which scene follows. The
 * fixture's open() has to come before browseTo(), which counts Next presses from the first robot.
 * Prices, ownership and balances go through the same store and save data the game uses, so tests
 * that need a given balance or unlock write it before opening the screen. One test also loads the
 * gameplay scene, to hold the podium robots against those that fight.
 */
#include <algorithm>
#include <cctype>
#include <map>

#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "mechs/RigidbodyCharacterController.h"
#include "shell/ZN_PlayerSelection.h"
#include "tests/shell/ShellFixture.h"

namespace {

/// One model mesh of a robot: its model file, its paint and where it sits below the robot's
/// root with every joint unbent (the sum of the local positions up to the root).
struct PlacedMesh {
    std::string model;
    glm::vec4 paint{1.0f};
    glm::vec3 rest{0.0f};
};

/// The meshes of the robot's own model (the one its hips are drawn from), by mesh name; models
/// of the equipment it carries are left out.
std::map<std::string, PlacedMesh> meshesOf(const engine::Node& robot) {
    std::map<std::string, PlacedMesh> out;
    const engine::Node* hips = robot.find("Hips");
    const auto* body = hips ? hips->getComponent<engine::render::ModelRenderer>() : nullptr;
    // The hips' renderer tells which model file is the body, so without it nothing can be sorted
    // from the equipment. The failure is recorded here and the empty map makes the caller's size
    // check fail too, unless both sides are empty.
    if (!body) {
        ADD_FAILURE() << robot.path() << " has no model-drawn Hips";
        return out;
    }
    std::vector<engine::render::ModelRenderer*> renderers;
    robot.getComponentsInChildren(renderers, true);
    for (const engine::render::ModelRenderer* r : renderers) {
        if (r->model != body->model) continue;
        // Entries are keyed by mesh name, so the sum below relies on each name being drawn by one
        // renderer of the body.
        PlacedMesh& m = out[r->mesh];
        m.model = r->model;
        m.paint = r->material.color();
        // The walk stops before the robot's root, so where the robot stands in its scene does not
        // count and podium and arena copies can be compared. Only translations are added; joint
        // rotations are ignored.
        for (const engine::Node* n = r->node(); n != &robot; n = n->parent())
            m.rest += n->localPosition();
    }
    return out;
}

/// What a robot of the fight is like, read from the gameplay scene's copy of its template.
struct FieldedRobot {
    std::string label;
    std::map<std::string, PlacedMesh> meshes;
    float runSpeed = 0.0f;
    float armour = 0.0f;  ///< all its damage pools together
};

class PlayerSelection : public ShellFixture {
protected:
    // Loads the scene afresh and runs one frame before handing out the screen. The reference
    // belongs to that scene, so take it again after another load.
    ZN_PlayerSelection& open() {
        EXPECT_TRUE(h.load("ZN_PlayerSelection"));
        h.step();
        EXPECT_NE(ZN_PlayerSelection::instance(h.runtime()), nullptr);
        return *ZN_PlayerSelection::instance(h.runtime());
    }
    /// Shows robot `index` by pressing Next from the first one.
    void browseTo(int index) {
        for (int i = 0; i < index; ++i)
            EXPECT_TRUE(h.click("/Canvas/Selection/Next"));
    }
    static constexpr const char* kPlay = "/Canvas/Selection/Play";
};

TEST_F(PlayerSelection, FiveRobotsWithTheFirstOwnedAndTheOthersLocked) {
    ZN_PlayerSelection& screen = open();
    // An assertion, not an expectation, because the lines below index up to 4.
    ASSERT_EQ(screen.Players.size(), 5u);
    EXPECT_FALSE(screen.Players[0].Locked);
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(screen.Players[i].Locked) << i;
    EXPECT_TRUE(active(kPlay));
    EXPECT_FALSE(active("/Canvas/Selection/Prev"));
    EXPECT_TRUE(active("/Robots/Robot0"));
    browseTo(4);
    EXPECT_FALSE(active("/Canvas/Selection/Next"));  // the last robot
    EXPECT_TRUE(active("/Robots/Robot4"));
    EXPECT_FALSE(active("/Robots/Robot0"));
    EXPECT_FALSE(active(kPlay));
    EXPECT_EQ(h.textAt("/Canvas/Selection/Stats/Name"), screen.Players[4].Name);
}

TEST_F(PlayerSelection, EachPodiumSlotShowsTheRobotTheFightFieldsFromIt) {
    ZN_PlayerSelection& screen = open();
    ASSERT_EQ(screen.Players.size(), 5u);
    std::vector<std::string> names;
    std::vector<std::map<std::string, PlacedMesh>> shown;
    std::vector<int> speed, armour;
    // Everything needed from the podium is copied out now, since loading the gameplay scene
    // replaces this one and its nodes.
    for (const PlayerAttributes& p : screen.Players) {
        names.push_back(p.Name);
        shown.push_back(meshesOf(*p.PlayerObject));
        speed.push_back(p.Speed);
        armour.push_back(p.Health);
    }

    ASSERT_TRUE(h.load("ZN_Gameplay"));
    std::vector<FieldedRobot> fielded;
    for (int i = 0; i < 5; ++i) {
        const engine::Node* robot = h.find("/Robots/Robot" + std::to_string(i));
        ASSERT_NE(robot, nullptr);
        // Only the label and meshes are given here; the speed and armour start at zero, and armour
        // is then summed over every damage pool found under Structure.
        FieldedRobot f{robot->getComponent<Halden::Skirmish::Vehicle>()->label, meshesOf(*robot)};
        f.runSpeed = robot->getComponent<Halden::Skirmish::RigidbodyCharacterController>()->runSpeed;
        std::vector<Halden::Skirmish::Damageable*> pools;
        robot->find("Structure")->getComponentsInChildren(pools, true);
        for (const Halden::Skirmish::Damageable* d : pools)
            f.armour += d->healthCapacity;
        fielded.push_back(f);
    }

    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(fielded[i].label);
        std::string label = fielded[i].label;
        // The screen shows names in capitals while the vehicle label keeps its own case. The
        // lambda takes unsigned char because toupper is undefined for negative values.
        std::transform(label.begin(), label.end(), label.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        EXPECT_EQ(names[i], label);
        // Equal sizes plus every fight mesh being found on the podium means the two sets of names
        // are the same, with no extra mesh on either side.
        ASSERT_EQ(shown[i].size(), fielded[i].meshes.size());
        for (const auto& [mesh, fight] : fielded[i].meshes) {
            SCOPED_TRACE(mesh);
            ASSERT_TRUE(shown[i].count(mesh));
            const PlacedMesh& podium = shown[i].at(mesh);
            EXPECT_EQ(podium.model, fight.model);
            EXPECT_EQ(podium.paint, fight.paint);
            // The rest offsets are sums of floats, so they are compared by distance within a small
            // tolerance, while model and paint must match exactly.
            EXPECT_NEAR(glm::distance(podium.rest, fight.rest), 0.0f, 1e-4f);
        }
        // The bars rank the robots as the fight does: faster runs, more armour.
        for (std::size_t j = 0; j < 5; ++j) {
            // Only the order is checked, not the scale of the bars. Robots that tie in the fight
            // put no demand on their bars, which also makes the i == j pass harmless.
            if (fielded[i].runSpeed > fielded[j].runSpeed) {
                EXPECT_GT(speed[i], speed[j]) << j;
            }
            if (fielded[i].armour > fielded[j].armour) {
                EXPECT_GT(armour[i], armour[j]) << j;
            }
        }
    }
}

TEST_F(PlayerSelection, BuyingChecksTheBalanceFirstAndWritesNothingWhenShort) {
    struct Case {
        const char* what;
        int robot;  // 1: 500 coins, 2: 20 gems
        int coins, gems;
        bool bought;
        int coinsAfter, gemsAfter;
    };
    // Each price is tried at its exact amount and one below it. The other currency is plentiful in
    // the short cases, so 900 gems must not pay for a robot priced in coins.
    const Case cases[] = {
        {"exactly enough coins", 1, 500, 3, true, 0, 3},
        {"one coin short", 1, 499, 900, false, 499, 900},
        {"exactly enough gems, coins untouched", 2, 77, 20, true, 77, 0},
        {"one gem short", 2, 5000, 19, false, 5000, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the unlock written by the previous case; otherwise the robot would already be
        // owned and have nothing to buy.
        h.store().removeAll();
        data.setCoins(c.coins);
        data.setGems(c.gems);
        ZN_PlayerSelection& screen = open();
        browseTo(c.robot);
        const std::string buy = c.robot == 1 ? "/Canvas/Selection/Buy" : "/Canvas/Selection/BuyGems";
        ASSERT_TRUE(h.click(buy));
        EXPECT_EQ(data.Coins(), c.coinsAfter);
        EXPECT_EQ(data.Gems(), c.gemsAfter);
        // The unlock key is built from the robot's playerID, not from its position in the list.
        const std::string key = "UnlockedPlayer" + std::to_string(screen.Players[c.robot].playerID);
        EXPECT_EQ(h.store().has(key), c.bought);
        EXPECT_EQ(active(kPlay), c.bought);  // the play button shows at once after a purchase
        EXPECT_EQ(active("/Canvas/Selection/Price"), !c.bought);
    }
}

TEST_F(PlayerSelection, ABoughtRobotStaysBoughtAcrossARestart) {
    data.setCoins(600);
    open();
    browseTo(1);
    ASSERT_TRUE(h.click("/Canvas/Selection/Buy"));
    // A new run opens the same file afresh.
    const std::filesystem::path file = h.store().path();
    ASSERT_FALSE(file.empty());
    // A second store on the same file sees only what reached the disk, so the purchase must have
    // been saved by the click itself. The balance left is 600 - 500 = 100.
    std::unique_ptr<engine::Store> reopened = engine::Store::open(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getString("UnlockedPlayer1", ""), "Purchased");
    EXPECT_EQ(reopened->getInt("coins", -1), 100);
    // Closes the second store before the screen is loaded again on the harness's own one.
    reopened.reset();
    open();
    browseTo(1);
    EXPECT_TRUE(active(kPlay));
}

TEST_F(PlayerSelection, TheStoreDecidesOwnershipExceptForTheFirstRobot) {
    h.store().setString("UnlockedPlayer0", "nope");  // never read for position 0
    h.store().setString("UnlockedPlayer3", "Purchased");
    // Ownership is read from the store as the screen starts, so both keys are written first. Robot
    // 2 has no key and stays locked.
    ZN_PlayerSelection& screen = open();
    EXPECT_FALSE(screen.Players[0].Locked);
    EXPECT_FALSE(screen.Players[3].Locked);
    EXPECT_TRUE(screen.Players[2].Locked);
}

TEST_F(PlayerSelection, StatBarsCloseThirtyPercentOfTheGapEachFrame) {
    ZN_PlayerSelection& screen = open();
    // Sixty frames leave 0.7^60 of the first gap, far below the tolerance, so the bar starts the
    // measurement at rest.
    h.step(60);
    auto* speed = h.find("/Canvas/Selection/Stats/Speed/Back/Fill")->getComponent<engine::ui::Image>();
    const float from = speed->fillAmount;
    EXPECT_NEAR(from, screen.Players[0].Speed / 100.0f, 1e-3f);
    ASSERT_TRUE(h.click("/Canvas/Selection/Next"));
    h.step(10);
    const float to = screen.Players[1].Speed / 100.0f;
    // Measured as the share of the gap covered, so the robots' actual speeds do not matter as long
    // as they differ. After ten frames 0.7^10, about 0.028, is left and about 0.972 is covered.
    EXPECT_NEAR((speed->fillAmount - from) / (to - from), 1.0f - std::pow(0.7f, 10.0f), 1e-3f);
}

TEST_F(PlayerSelection, VideoRobotAsksForTheVideoAndUnlocksOnlyOnTheReward) {
    ZN_PlayerSelection& screen = open();
    browseTo(3);
    EXPECT_FALSE(h.click("/Canvas/Selection/BuyVideo"));  // inactive without an orchestrator
    std::vector<std::string> asked;
    // The stub only notes the key it is asked for and grants nothing, so the robot must still be
    // locked after the click.
    stubAds.video = [&](const std::string& k) { asked.push_back(k); };
    ShellServices::adProvider().install(*services, stubAds);
    h.step();
    ASSERT_TRUE(h.click("/Canvas/Selection/BuyVideo"));
    EXPECT_EQ(asked, std::vector<std::string>{"buyWithWatchVideo"});
    EXPECT_TRUE(screen.Players[3].Locked);
    // Called directly in place of the reward arriving once the video has been watched.
    screen.buyWithWatchVideo();
    EXPECT_FALSE(screen.Players[3].Locked);
    EXPECT_EQ(h.store().getString("UnlockedPlayer3", ""), "Purchased");
    EXPECT_TRUE(active(kPlay));
}

TEST_F(PlayerSelection, ConfirmStoresThePositionAndLoadsLevelSelectionExactlyOnce) {
    // The key matches the id given to robot 3 below, so that robot counts as owned when it is
    // browsed to and its play button can be pressed.
    h.store().setString("UnlockedPlayer9", "Purchased");
    ZN_PlayerSelection& screen = open();
    screen.Players[3].playerID = 9;  // the position is stored, not the id
    browseTo(3);
    ASSERT_TRUE(h.click(kPlay));
    screen.PlayLevel();  // a second press while loading
    EXPECT_EQ(data.finalPlayer(), 3);
    ASSERT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_LevelSelection"; }, 1.0f));
    // The scene object is compared, not its name, because a second load of the same scene would
    // keep the name. Thirty more frames give such a load time to show.
    engine::Scene* scene = h.runtime().activeScene();
    h.step(30);
    EXPECT_EQ(h.runtime().activeScene(), scene);
}

TEST_F(PlayerSelection, BackLoadsTheMainMenu) {
    open();
    ASSERT_TRUE(h.click("/Canvas/Selection/Back"));
    h.step();
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_MainMenu");
}

}  // namespace

TEST_F(PlayerSelection, ARefusedPurchaseSaysWhyWithTheRefusalSound) {
    struct Case {
        const char* what;
        int robot;  // 1: 500 coins, 2: 20 gems
        const char* buy;
        const char* message;
    };
    const Case cases[] = {
        {"coins short", 1, "/Canvas/Selection/Buy", "Not enough coins"},
        {"gems short", 2, "/Canvas/Selection/BuyGems", "Not enough gems"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.store().removeAll();
        // Both balances are above zero but below either price: 10 of 500 coins, 1 of 20 gems.
        data.setCoins(10);
        data.setGems(1);
        ASSERT_TRUE(h.load("ZN_MainMenu"));  // brings the run-wide sound manager
        open();
        browseTo(c.robot);
        // Drops the sounds made while browsing, so the single record expected below can only come
        // from the refused purchase.
        h.audio().clearRecords();
        ASSERT_TRUE(h.click(c.buy));
        EXPECT_TRUE(active("/Canvas/Selection/NotEnough"));
        EXPECT_EQ(h.textAt("/Canvas/Selection/NotEnough/Box/Text"), c.message);
        ASSERT_EQ(h.audio().records().size(), 1u);
        EXPECT_NE(h.audio().records().back().clip->name().find("hit"), std::string::npos)
            << "a refusal knocks instead of clicking";
        // The pop-up covers the screen until its OK closes it.
        h.step();
        EXPECT_FALSE(h.click(c.buy));
        ASSERT_TRUE(h.click("/Canvas/Selection/NotEnough/Box/Ok"));
        EXPECT_FALSE(active("/Canvas/Selection/NotEnough"));
    }
}
