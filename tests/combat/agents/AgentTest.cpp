#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "combat/agents/GameAgentManager.h"
#include "combat/agents/VehicleInputLink.h"
#include "combat/agents/VehicleLoadout.h"
#include "engine/core/Log.h"

namespace Halden::Skirmish::testing {
namespace {

/// An input that takes control of any vehicle unless told to refuse, and records what it gets.
class SpyInput : public engine::Component, public VehicleInputLink {
public:
    bool accept = true;
    Vehicle* bound = nullptr;
    bool initialized = false;
    std::vector<std::string>* journal = nullptr;

    void SetVehicle(Vehicle* v) override {
        bound = v;
        initialized = v && accept;
        if (journal) journal->push_back(v ? "input:" + v->node()->name() : "input:none");
    }
    bool InputInitialized() const override { return initialized; }
};

class AgentTest : public CombatFixture {
protected:
    Vehicle* vehicle(const std::string& name) {
        Vehicle* v = root(name)->addComponent<Vehicle>();
        v->onEntered.connect([this, name](GameAgent*) { journal_.push_back(name + ".onEntered"); });
        v->onExited.connect([this, name](GameAgent*) { journal_.push_back(name + ".onExited"); });
        return v;
    }
    GameAgent* pilot(const std::string& name, SpyInput** input = nullptr) {
        engine::Node* n = root(name);
        SpyInput* spy = n->createChild("Controls")->addComponent<SpyInput>();
        spy->journal = &journal_;
        if (input) *input = spy;
        GameAgent* a = n->addComponent<GameAgent>();
        a->onEnteredVehicle.connect([this](Vehicle* v) {
            journal_.push_back(std::string("agent.entered:") + (v ? v->node()->name() : "none"));
        });
        a->onExitedVehicle.connect(
            [this](Vehicle* v) { journal_.push_back("agent.exited:" + v->node()->name()); });
        a->onDied.connect([this] { journal_.push_back("agent.died"); });
        return a;
    }
};

TEST_F(AgentTest, EntersAVehicleAndLeavesItWithEventsInOrder) {
    Vehicle* mech = vehicle("Mech");
    SpyInput* input = nullptr;
    GameAgent* agent = pilot("Pilot", &input);
    frame();
    agent->EnterVehicle(mech);
    EXPECT_TRUE(agent->IsInVehicle());
    EXPECT_EQ(agent->Vehicle(), mech);
    ASSERT_EQ(mech->Occupants().size(), 1u);
    EXPECT_EQ(input->bound, mech);
    agent->ExitAllVehicles();
    EXPECT_FALSE(agent->IsInVehicle());
    EXPECT_TRUE(mech->Occupants().empty());
    EXPECT_EQ(input->bound, nullptr);
    const std::vector<std::string> expected{"Mech.onEntered",    "input:Mech",    "agent.entered:Mech",
                                            "input:none",        "Mech.onExited", "agent.exited:Mech",
                                            "agent.entered:none"};
    EXPECT_EQ(journal_, expected);
}

TEST_F(AgentTest, EnteringTheSameVehicleAgainLeavesAndReenters) {
    Vehicle* mech = vehicle("Mech");
    GameAgent* agent = pilot("Pilot");
    frame();
    agent->EnterVehicle(mech);
    journal_.clear();
    agent->EnterVehicle(mech);
    const std::vector<std::string> expected{"input:none",     "Mech.onExited", "agent.exited:Mech",
                                            "Mech.onEntered", "input:Mech",    "agent.entered:Mech"};
    EXPECT_EQ(journal_, expected);
    EXPECT_EQ(mech->Occupants().size(), 1u);
}

TEST_F(AgentTest, DiesWithItsVehicleAndItsInputsLetGo) {
    Vehicle* mech = vehicle("Mech");
    SpyInput* input = nullptr;
    GameAgent* agent = pilot("Pilot", &input);
    frame();
    agent->EnterVehicle(mech);
    mech->Destroy();
    EXPECT_TRUE(agent->IsDead());
    EXPECT_EQ(input->bound, nullptr);
    // The dead pilot stays the wreck's occupant until revived.
    EXPECT_EQ(mech->Occupants().size(), 1u);
    agent->Revive();
    EXPECT_FALSE(agent->IsDead());
    EXPECT_FALSE(agent->IsInVehicle());
    EXPECT_TRUE(mech->Occupants().empty());
    // Once out, the old vehicle's destruction no longer reaches the pilot.
    mech->Restore();
    mech->Destroy();
    EXPECT_FALSE(agent->IsDead());
}

TEST_F(AgentTest, WarnsWhenNoInputTakesControl) {
    Vehicle* mech = vehicle("Mech");
    SpyInput* input = nullptr;
    GameAgent* agent = pilot("Pilot", &input);
    input->accept = false;
    frame();
    engine::log::Capture capture;
    agent->EnterVehicle(mech);
    EXPECT_EQ(
        capture.count(engine::log::Level::Warn,
                      "No compatible input scripts found for the Mech vehicle in the Pilot Game Agent's "
                      "hierarchy. Please add one or more to control vehicle functionality."),
        1);
    EXPECT_EQ(agent->Vehicle(), mech);
}

TEST_F(AgentTest, StartingVehicleIsEnteredInTheFirstFrame) {
    Vehicle* mech = vehicle("Mech");
    GameAgent* agent = pilot("Pilot");
    agent->startingVehicle = engine::Ref<Vehicle>(mech);
    EXPECT_FALSE(agent->IsInVehicle());
    frame();
    EXPECT_EQ(agent->Vehicle(), mech);
}

TEST_F(AgentTest, ManagerFollowsTheFocusedAgentOnly) {
    GameAgentManager* manager = root("Agents")->addComponent<GameAgentManager>();
    Vehicle* mech = vehicle("Mech");
    GameAgent* first = pilot("First");
    GameAgent* second = pilot("Second");
    frame();
    std::vector<std::string> seen;
    manager->onFocusedGameAgentChanged.connect(
        [&](GameAgent* a) { seen.push_back(a ? "focus:" + a->node()->name() : "focus:none"); });
    manager->onFocusedVehicleChanged.connect(
        [&](Vehicle* v) { seen.push_back(v ? "vehicle" : "vehicle:none"); });
    manager->onFocusedGameAgentDied.connect([&] { seen.push_back("died"); });
    manager->Register(first, true);
    manager->Register(second, false);
    second->EnterVehicle(mech);  // not focused: nothing
    second->ExitAllVehicles();
    first->EnterVehicle(mech);
    mech->Destroy();
    manager->Unregister(first);
    first->Revive();  // no longer focused: nothing
    const std::vector<std::string> expected{"focus:First", "vehicle", "died", "focus:none"};
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(manager->GameAgents().size(), 1u);
    EXPECT_EQ(manager->FocusedGameAgent(), nullptr);
}

TEST_F(AgentTest, ASecondManagerRemovesItsOwnObject) {
    GameAgentManager* first = root("A")->addComponent<GameAgentManager>();
    engine::Node* second = root("B");
    second->addComponent<GameAgentManager>();
    frame();
    EXPECT_EQ(GameAgentManager::Instance, first);
    EXPECT_EQ(scene_.find("/B"), nullptr);
}

TEST(VehicleLoadoutTest, StoredLoadoutsParseAndBadEntriesReadAsEmpty) {
    struct Case {
        const char* stored;
        std::vector<int> entries;
        int problems;
    };
    const std::vector<Case> cases{
        {"", {}, 0},
        {"2 -1 0", {2, -1, 0}, 0},
        {"-1 -1", {-1, -1}, 0},
        {"1 x 2", {1, -1, 2}, 1},    // not a number
        {"3 -2 1", {-1, -1, 1}, 2},  // outside the catalogue of 3
        {"1.5 2", {-1, 2}, 1},       // not whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::string> problems;
        EXPECT_EQ(loadout::parseModuleLoadout(c.stored, 3, &problems), c.entries);
        EXPECT_EQ(static_cast<int>(problems.size()), c.problems);
    }
}

}  // namespace
}  // namespace Halden::Skirmish::testing
