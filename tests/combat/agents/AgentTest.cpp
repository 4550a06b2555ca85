/*
 * Puts agents, vehicles, spawners and stored loadouts through stepped frames and checks what each
 * side ends up with. The agent tests share one journal: vehicle events, agent events and the spy
 * input all append to it, so comparing one vector proves the order of calls across objects. The
 * spawner tests add templates and a module catalogue, and step frames between set-up and checks
 * because components start, spawn and seat their occupants there. Several set-ups keep a node
 * inactive while its fields are filled in, so that its components first run with those values in
 * place. The loadout parser is checked last, without a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/Team.h"
#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "combat/agents/GameAgentManager.h"
#include "combat/agents/PilotedVehicleSpawner.h"
#include "combat/agents/PlayerItemManager.h"
#include "combat/agents/Respawner.h"
#include "combat/agents/VehicleInputLink.h"
#include "combat/agents/VehicleLoadout.h"
#include "combat/agents/VehicleSpawner.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Rigidbody.h"
#include "radar/RadarTypes.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "weapons/AgentTypes.h"
#include "weapons/GameAgentVehicleSetupManager.h"

namespace Halden::Skirmish::testing {
namespace {

/// An input that takes control of any vehicle unless told to refuse, and records what it gets.
class SpyInput : public engine::Component, public VehicleInputLink {
public:
    // False refuses control without rejecting the call: the vehicle is still bound and journalled,
    // but InputInitialized() reports false.
    bool accept = true;
    // The last vehicle handed over, refused or not; null once the agent has let go.
    Vehicle* bound = nullptr;
    bool initialized = false;
    // Not owned. Null switches recording off, so a spy works without a journal.
    std::vector<std::string>* journal = nullptr;

    // A null vehicle means "let go". It is journalled as "input:none", which lets the tests place
    // the release among the other events.
    void SetVehicle(Vehicle* v) override {
        bound = v;
        initialized = v && accept;
        if (journal) journal->push_back(v ? "input:" + v->node()->name() : "input:none");
    }
    bool InputInitialized() const override { return initialized; }
};

// Builds vehicles and pilots whose events all land in the fixture's journal as readable strings.
class AgentTest : public CombatFixture {
protected:
    // The handlers capture the name by value because they run long after this call has returned.
    // They ignore the agent they are given, so the journal says which vehicle was entered, not by
    // whom.
    Vehicle* vehicle(const std::string& name) {
        Vehicle* v = root(name)->addComponent<Vehicle>();
        v->onEntered.connect([this, name](GameAgent*) { journal_.push_back(name + ".onEntered"); });
        v->onExited.connect([this, name](GameAgent*) { journal_.push_back(name + ".onExited"); });
        return v;
    }
    // The input sits on a child node and is added before the agent, so it is already in the
    // agent's hierarchy when the agent arrives. Pass `input` to get hold of the spy and change its
    // answer or read its binding.
    GameAgent* pilot(const std::string& name, SpyInput** input = nullptr) {
        engine::Node* n = root(name);
        SpyInput* spy = n->createChild("Controls")->addComponent<SpyInput>();
        spy->journal = &journal_;
        if (input) *input = spy;
        GameAgent* a = n->addComponent<GameAgent>();
        // This event also fires with null, when the agent ends up in no vehicle, hence the check.
        // The exit event below names the vehicle being left and is used without one.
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
    // On the way in, the vehicle reports its occupant before the input gets it, and the agent
    // announces last. On the way out the input lets go first, so it is unbound by the time the
    // vehicle and agent report the exit. The closing "agent.entered:none" tells listeners that the
    // agent now has no vehicle.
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
    // Drops the first entry's events, leaving the second call alone in the journal.
    journal_.clear();
    agent->EnterVehicle(mech);
    // A full exit followed by a full entry. Unlike a plain exit there is no "agent.entered:none"
    // in between, so listeners go straight from the old seat to the new one. The occupant count of
    // 1 shows that the agent was not added twice.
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
    // Destroying the vehicle kills the agent inside it and releases the input within the same
    // call; no frame is stepped before the checks.
    mech->Destroy();
    EXPECT_TRUE(agent->IsDead());
    EXPECT_EQ(input->bound, nullptr);
    // The dead pilot stays the wreck's occupant until revived.
    EXPECT_EQ(mech->Occupants().size(), 1u);
    // Reviving also takes the agent out of the wreck, which clears the occupant list.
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
    // Changed before the agent enters, because the answer is read when the vehicle is handed to
    // the input.
    input->accept = false;
    frame();
    // Opened after the start-up frame, so the count covers the messages logged from the entry on.
    engine::log::Capture capture;
    agent->EnterVehicle(mech);
    EXPECT_EQ(
        capture.count(engine::log::Level::Warn,
                      "No compatible input scripts found for the Mech vehicle in the Pilot Game Agent's "
                      "hierarchy. Please add one or more to control vehicle functionality."),
        1);
    // The refusal leads to a warning, not a veto: the agent is seated all the same.
    EXPECT_EQ(agent->Vehicle(), mech);
}

TEST_F(AgentTest, StartingVehicleIsEnteredInTheFirstFrame) {
    Vehicle* mech = vehicle("Mech");
    GameAgent* agent = pilot("Pilot");
    // Setting the field seats nobody by itself. The agent acts on it once frames run, which is why
    // the check before frame() expects an empty seat.
    agent->startingVehicle = engine::Ref<Vehicle>(mech);
    EXPECT_FALSE(agent->IsInVehicle());
    frame();
    EXPECT_EQ(agent->Vehicle(), mech);
}

TEST_F(AgentTest, ManagerFollowsTheFocusedAgentOnly) {
    // The manager is created with the agents, but they are registered by hand after the first
    // frame, when the listeners are in place to see the focus change.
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
    // The second argument asks for focus. The next call passes false and must leave the focus on
    // the first agent, so it adds nothing to `seen`.
    manager->Register(first, true);
    manager->Register(second, false);
    second->EnterVehicle(mech);  // not focused: nothing
    second->ExitAllVehicles();
    first->EnterVehicle(mech);
    // The focused agent dies with its vehicle, which gives "died" but no "vehicle:none", since a
    // dead pilot stays in the wreck until revived.
    mech->Destroy();
    // Unregistering the focused agent clears the focus, and the manager then stops relaying its
    // events. The revival below would otherwise report a vehicle change.
    manager->Unregister(first);
    first->Revive();  // no longer focused: nothing
    const std::vector<std::string> expected{"focus:First", "vehicle", "died", "focus:none"};
    EXPECT_EQ(seen, expected);
    // The second agent is still registered but does not inherit the focus.
    ASSERT_EQ(manager->GameAgents().size(), 1u);
    EXPECT_EQ(manager->FocusedGameAgent(), nullptr);
}

// The later manager gives way by removing its whole node, not just the component, so nothing else
// should share a node with a manager that may be a duplicate.
TEST_F(AgentTest, ASecondManagerRemovesItsOwnObject) {
    GameAgentManager* first = root("A")->addComponent<GameAgentManager>();
    engine::Node* second = root("B");
    second->addComponent<GameAgentManager>();
    frame();
    EXPECT_EQ(runtime_.single<GameAgentManager>(), first);
    EXPECT_EQ(scene_.find("/B"), nullptr);
}

TEST_F(AgentTest, OccupantsReteamAndRelabelTheVehiclesSignatureAndSelectors) {
    // The teams are passed around as plain pointers and compared by address, so they live here for
    // the whole test.
    Team red, blue, neutral;
    red.SetHostileTeams({&blue});
    Vehicle* mech = vehicle("Mech");
    engine::Node* n = mech->node();
    // Inactive while the parts are added, so that the set-up manager first runs with the neutral
    // team, the label variable, the turret and the selector all present.
    n->setActive(false);
    auto* signature = n->addComponent<Radar::Trackable>();
    signature->SetTeam(&neutral);
    Radar::LinkableVariable label;
    label.key = "Label";
    label.variableType = Radar::LinkableVariableType::String;
    label.stringValue = "Mech";
    // Filled in as a list; the checks below read it back by key through variablesDictionary.
    signature->variables = {label};
    // A second signature on a child shows that the new team reaches the hierarchy and not just the
    // vehicle's own node.
    auto* turret = n->createChild("Turret")->addComponent<Radar::Trackable>();
    auto* selector = n->createChild("Radar")->addComponent<Radar::TargetSelector>();
    auto* setup = n->addComponent<GameAgentVehicleSetupManager>();
    n->setActive(true);
    std::vector<std::string> seen;
    setup->onPlayerEnteredVehicle.connect([&](GameAgent* a) { seen.push_back("player:" + a->Label()); });
    setup->onAIEnteredVehicle.connect([&](GameAgent* a) { seen.push_back("ai:" + a->Label()); });
    setup->onVehicleExited.connect([&] { seen.push_back("exited"); });
    GameAgent* agent = pilot("Pilot");
    agent->team = &red;
    agent->label = "Ace";
    frame();
    // The vehicle's own team is remembered at start-up, before anyone enters and overwrites it.
    EXPECT_EQ(setup->originalTeam, &neutral);

    agent->EnterVehicle(mech);
    EXPECT_EQ(signature->Team(), &red);
    EXPECT_EQ(turret->Team(), &red);
    EXPECT_EQ(signature->variablesDictionary.at("Label")->stringValue, "Ace");
    // Comparing addresses proves that the selector refers to the team's own list, so a later
    // change to the team's hostile teams shows up here without another entry.
    EXPECT_EQ(&selector->SelectableTeams(), &red.HostileTeams());  // shared, not copied
    agent->ExitAllVehicles();
    EXPECT_EQ(signature->Team(), &red);  // as the last occupant left it

    // This decides which entry event fires. The first entry left the field alone and was reported
    // as a player's, so agents count as players unless told otherwise.
    agent->isPlayer = false;
    agent->label = "Drone";
    signature->variablesDictionary.at("Label")->isLinkedVariable = true;  // a linked label is kept
    agent->EnterVehicle(mech);
    EXPECT_EQ(signature->variablesDictionary.at("Label")->stringValue, "Ace");
    // There is one "exited" because the drone is still aboard at the end.
    EXPECT_EQ(seen, (std::vector<std::string>{"player:Ace", "exited", "ai:Drone"}));
}

/// Spawners on the repository's test vehicle (a weapon mount for guns, a utility mount for
/// anything, both with default modules) and a pilot template made here.
class SpawnerTest : public AgentTest {
protected:
    // Registers the agent types that the two templates refer to by name. The spawner template has
    // no pilot templates, so a test must add one before spawning, and it turns the warp off so
    // that vehicles appear in place.
    SpawnerTest() {
        registerAgentTypes();
        pilotTemplate_.name = "test/pilot";
        pilotTemplate_.root = {{"name", "Pilot"},
                               {"components", {{{"type", "GameAgent"}, {"isPlayer", false}}}}};
        spawnerTemplate_.name = "test/spawner";
        spawnerTemplate_.root = {{"name", "Spawner"},
                                 {"components",
                                  {{{"type", "PilotedVehicleSpawner"},
                                    {"warpIn", false},
                                    {"vehicleTemplates", {"template:combat/test_vehicle"}}}}}};
    }
    // A failed lookup records the loader's message and goes on with a null reference. ASSERT_NE
    // cannot be used here because it needs a function returning void.
    engine::TemplateRef content(const char* name) {
        std::string error;
        const engine::Template* t = harness_.content().findTemplate(name, error);
        EXPECT_NE(t, nullptr) << error;
        return engine::TemplateRef{t};
    }
    /// Labels of the modules mounted on the vehicle's mounts, in mount order ("" = empty).
    static std::vector<std::string> mounted(Vehicle& v) {
        // A null mount and a mount without a module both read as "", so this list cannot tell them
        // apart.
        std::vector<std::string> labels;
        for (const auto& m : v.ModuleMounts())
            labels.push_back(m && m->Module() ? m->Module()->Label() : "");
        return labels;
    }
    /// How many candidate modules each mount holds.
    static std::vector<std::size_t> candidates(Vehicle& v) {
        std::vector<std::size_t> counts;
        for (const auto& m : v.ModuleMounts())
            counts.push_back(m ? m->MountableModules().size() : 0u);
        return counts;
    }
    // Sets up an item manager with one vehicle and two modules, and a spawner that builds its
    // vehicle from the stored loadout. Store the loadout before calling this and step frames
    // afterwards. A null occupant gives a vehicle without a pilot.
    VehicleSpawner* loadoutSpawner(GameAgent* occupant) {
        auto* items = root("Items")->addComponent<PlayerItemManager>();
        items->vehicles = {content("combat/test_vehicle")};
        // The order matters: stored loadouts refer to modules by index, so "0" is the gun and "1"
        // the shield.
        items->moduleTemplates = {content("combat/gun_module"), content("combat/shield_module")};
        engine::Node* n = root("Spawn");
        n->setPosition({5.0f, 0.0f, 7.0f});
        n->setActive(false);  // fields first, as a scene load does
        auto* spawner = n->addComponent<VehicleSpawner>();
        spawner->itemManager = engine::Ref<PlayerItemManager>(items);
        spawner->startingOccupant = engine::Ref<GameAgent>(occupant);
        // Connected before the node is switched on, so the starting spawn cannot be missed.
        spawner->onVehicleSpawned.connect([this](Vehicle* v) { spawned_.push_back(v); });
        n->setActive(true);
        return spawner;
    }

    // TemplateRef holds the address of these templates, so they are members and not locals of a
    // set-up function.
    engine::Template pilotTemplate_;
    engine::Template spawnerTemplate_;
    std::vector<Vehicle*> spawned_;
};

TEST_F(SpawnerTest, LoadoutVehicleCarriesExactlyTheStoredModules) {
    struct Case {
        const char* stored;
        // Expected label per mount, weapon mount first, "" for an empty one.
        std::vector<std::string> mounted;
        // Expected number of modules each mount can choose from. This shows whether the default
        // modules were cleared: "0 1" leaves one on each mount, while the defaults leave 1 and 2.
        std::vector<std::size_t> candidates;
    };
    // Catalogue: 0 = gun, 1 = shield. The weapon mount takes guns only; by default it holds a gun
    // and the utility mount a shield and a gun.
    const std::vector<Case> cases{
        {"0 1", {"Test Gun", "Test Shield"}, {1, 1}},
        {"-1 0", {"", "Test Gun"}, {0, 1}},              // an empty mount stays empty
        {"-1 -1", {"Test Gun", "Test Shield"}, {1, 2}},  // nothing chosen: the defaults
        {"", {"Test Gun", "Test Shield"}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        harness_.store().setInt(loadout::kSelectedVehicleIndexKey, 0);
        // The key's 0 is the selected vehicle's index stored just above; the two must match for
        // this loadout to be used.
        harness_.store().setString(loadout::moduleLoadoutKey(0), c.stored);
        // Emptied for each case, so that the size check below counts this case's vehicle alone.
        spawned_.clear();
        VehicleSpawner* spawner = loadoutSpawner(nullptr);
        frame();
        frame();
        ASSERT_EQ(spawned_.size(), 1u);
        Vehicle* v = spawned_[0];
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->node()->name(), "PlayerVehicle");
        EXPECT_EQ(v->node()->position(), glm::vec3(5.0f, 0.0f, 7.0f));
        EXPECT_EQ(mounted(*v), c.mounted);
        EXPECT_EQ(candidates(*v), c.candidates);
        // Clears away the vehicle, the item manager and the spawner, then steps a frame, so the
        // next case builds its own set without the old one in the scene.
        v->node()->destroy();
        spawner->itemManager->node()->destroy();
        spawner->node()->destroy();
        frame();
    }
}

TEST_F(SpawnerTest, RespawnedLoadoutVehicleTakesBackItsDeadPilot) {
    // An empty weapon mount differs from the defaults, so finding it on the second vehicle shows
    // that the loadout was applied again on the respawn.
    harness_.store().setString(loadout::moduleLoadoutKey(0), "-1 0");
    SpyInput* input = nullptr;
    GameAgent* agent = pilot("Pilot", &input);
    VehicleSpawner* spawner = loadoutSpawner(agent);
    frame();
    frame();
    ASSERT_EQ(spawned_.size(), 1u);
    Vehicle* first = spawned_[0];
    EXPECT_EQ(agent->Vehicle(), first);
    first->Destroy();
    ASSERT_TRUE(agent->IsDead());

    // At this point the pilot is dead and still listed in the first wreck. Spawning has to take
    // him out, revive him and seat him in the new vehicle; the checks below cover each part,
    // including the input's new binding.
    Vehicle* second = spawner->Spawn();
    frame();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(agent->Vehicle(), second);
    EXPECT_FALSE(agent->IsDead());
    EXPECT_EQ(input->bound, second);
    EXPECT_TRUE(first->Occupants().empty());
    ASSERT_EQ(second->Occupants().size(), 1u);
    EXPECT_EQ(mounted(*second), (std::vector<std::string>{"", "Test Gun"}));
}

TEST_F(SpawnerTest, RespawnerBringsItsSpawnerBackAfterTheDelayAndItSpawnsAPilotedVehicle) {
    engine::Node* n = root("Respawn");
    n->setPosition({0.0f, 0.0f, 20.0f});
    auto* respawner = n->addComponent<Respawner>();
    respawner->respawnTime = 2.0f;
    respawner->templateObject = engine::TemplateRef{&spawnerTemplate_};
    frame();
    // The copy is made during the respawner's first frame, as its child and at its position.
    engine::Node* copy = respawner->createdObject.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), n);
    EXPECT_EQ(copy->position(), n->position());
    auto* spawner = copy->getComponent<PilotedVehicleSpawner>();
    ASSERT_NE(spawner, nullptr);
    // The copy is already active, so setting spawnWhenEnabled now spawns nothing. It takes effect
    // the next time the copy is switched on, which is the respawner's job here.
    spawner->pilotTemplates = {engine::TemplateRef{&pilotTemplate_}};
    spawner->spawnWhenEnabled = true;
    int spawns = 0;
    spawner->onSpawned.connect([&] { ++spawns; });

    copy->setActive(false);
    frame();  // the wait starts in the first frame the copy is seen switched off
    // Read after the frame that noticed the copy was off, so it matches the moment the wait began.
    const double off = engine::Time::time();
    // Stops just short of the 2 s delay, and the second loop just past it. Together they pin the
    // respawn to between about 1.95 and 2.1 s without depending on the frame length.
    while (engine::Time::time() - off < 1.95)
        frame();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(spawns, 0);
    while (engine::Time::time() - off < 2.1)
        frame();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(respawner->respawning);
    // Exactly one spawn: switching the copy back on triggers it, and nothing repeats it.
    ASSERT_EQ(spawns, 1);
    ASSERT_TRUE(spawner->pilot && spawner->vehicle);
    EXPECT_EQ(spawner->pilot->Vehicle(), spawner->vehicle.get());
    // The spawner counts as destroyed when its vehicle is, not merely because it has spawned.
    EXPECT_FALSE(spawner->Destroyed());
    spawner->vehicle->Destroy();
    EXPECT_TRUE(spawner->Destroyed());
}

TEST_F(SpawnerTest, WarpFliesTheVehicleInAndReleasesItsBodyAtTheEnd) {
    engine::Node* n = root("Warp");
    n->setPosition({0.0f, 0.0f, 50.0f});
    // warpIn is left alone, and its default has the vehicle fly in.
    auto* spawner = n->addComponent<PilotedVehicleSpawner>();
    spawner->pilotTemplates = {engine::TemplateRef{&pilotTemplate_}};
    spawner->vehicleTemplates = {content("combat/test_vehicle")};
    frame();
    spawner->Spawn();
    Vehicle* v = spawner->vehicle.get();
    ASSERT_NE(v, nullptr);
    auto* body = v->node()->addComponent<engine::Rigidbody>();  // the test vehicle has none
    // Made kinematic by hand, so finding it released at the end shows that the spawner did it.
    body->setIsKinematic(true);
    EXPECT_EQ(spawner->pilot->Vehicle(), v);
    // The flight starts 1000 units behind the spawn point: 50 - 1000 = -950. The pilot is already
    // seated at this stage.
    EXPECT_NEAR(v->node()->position().z, 50.0f - 1000.0f, 1e-3f);
    // Timed from the spawner's own start, so the limits below do not shift with the frame the
    // spawn fell in.
    const double start = spawner->warpStartTime;
    // Part of the way through: the vehicle must have left -950 but not yet reached 50.
    while (engine::Time::time() - start < 0.25)
        frame();
    EXPECT_TRUE(spawner->animating);
    EXPECT_GT(v->node()->position().z, -950.0f);
    EXPECT_LT(v->node()->position().z, 50.0f);
    while (engine::Time::time() - start < 0.52)
        frame();
    EXPECT_FALSE(spawner->animating);
    const glm::vec3 arrived = v->node()->position();
    EXPECT_NEAR(glm::distance(arrived, n->position()), 0.0f, 0.05f);  // only gravity's pull since
    EXPECT_FALSE(body->isKinematic());
    // It arrives at rest: the warp's speed does not carry it on past the spawn point.
    frame();
    frame();
    EXPECT_NEAR(v->node()->position().z, 50.0f, 0.01f);
    // The mask drops the vertical part, where gravity is now acting on the released body.
    EXPECT_NEAR(glm::length(body->velocity() * glm::vec3(1.0f, 0.0f, 1.0f)), 0.0f, 1e-3f);
}

TEST_F(SpawnerTest, PilotedSpawnerWithoutTemplatesNamesWhatIsMissing) {
    auto* spawner = root("Empty")->addComponent<PilotedVehicleSpawner>();
    frame();
    try {
        spawner->Spawn();
        // Reached when Spawn() returns normally, which is a failure here. An exception of another
        // type is not caught below and fails the test as well.
        FAIL() << "spawned without templates";
    } catch (const std::runtime_error& e) {
        // Looks for part of the message, so the rest of its wording is free to change.
        EXPECT_NE(std::string(e.what()).find("needs at least one pilot template and one vehicle template"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(SpawnerTest, APilotSeatedBeforeTheSetUpStartsStillGivesTheVehicleItsTeam) {
    // The gunship template names Trackable and TargetSelector, so these types must be known before
    // it is instantiated.
    Radar::registerRadarTypes();
    engine::Template gunship;
    gunship.name = "test/gunship";
    gunship.root = {{"name", "Gunship"},
                    {"components",
                     {{{"type", "Vehicle"}},
                      {{"type", "Trackable"}, {"team", "asset:teams/neutral"}},
                      {{"type", "GameAgentVehicleSetupManager"}}}},
                    {"children", {{{"name", "Radar"}, {"components", {{{"type", "TargetSelector"}}}}}}}};
    // Entry 0 is the GameAgent. Giving the pilot a different team from the gunship's neutral one
    // lets the checks tell whose team the vehicle ended up with.
    pilotTemplate_.root["components"][0]["team"] = "asset:teams/enemy";
    const engine::TemplateRef vehicleRef{&gunship};
    const engine::TemplateRef pilotRef{&pilotTemplate_};
    const glm::quat none(1, 0, 0, 0);

    // Each way a vehicle gets its pilot, returning the vehicle after the first frames.
    struct Case {
        const char* name;
        // Builds the scene for one case, steps its frames and returns the seated vehicle.
        std::function<Vehicle*()> seat;
    };
    const std::vector<Case> cases{
        {"piloted spawner",
         [&] {
             engine::Node* n = root("Piloted");
             n->setActive(false);
             auto* spawner = n->addComponent<PilotedVehicleSpawner>();
             spawner->warpIn = false;
             spawner->pilotTemplates = {pilotRef};
             spawner->vehicleTemplates = {vehicleRef};
             spawner->spawnWhenEnabled = true;  // spawns in its enable hook and seats at once
             n->setActive(true);
             frame();
             return spawner->vehicle.get();
         }},
        {"vehicle spawner",
         [&] {
             GameAgent* agent = engine::instantiate(pilotRef, glm::vec3(0), none)->getComponent<GameAgent>();
             engine::Node* n = root("Spawn");
             n->setActive(false);
             auto* spawner = n->addComponent<VehicleSpawner>();
             // Spawns the given template directly, so this case needs no item manager or stored
             // loadout.
             spawner->vehicleSpawnType = VehicleSpawnType::Template;
             spawner->vehicleTemplate = vehicleRef;
             spawner->startingOccupant = engine::Ref<GameAgent>(agent);
             n->setActive(true);
             frame();
             frame();
             return agent->Vehicle();
         }},
        {"placed, pilot starts first",
         [&] {
             // The pilot is created first here and the vehicle first in the next case. The result
             // must not depend on which of them starts first.
             GameAgent* agent = engine::instantiate(pilotRef, glm::vec3(0), none)->getComponent<GameAgent>();
             Vehicle* v = engine::instantiate(vehicleRef, glm::vec3(0), none)->getComponent<Vehicle>();
             agent->startingVehicle = engine::Ref<Vehicle>(v);
             frame();
             return v;
         }},
        {"placed, vehicle starts first",
         [&] {
             Vehicle* v = engine::instantiate(vehicleRef, glm::vec3(0), none)->getComponent<Vehicle>();
             GameAgent* agent = engine::instantiate(pilotRef, glm::vec3(0), none)->getComponent<GameAgent>();
             agent->startingVehicle = engine::Ref<Vehicle>(v);
             frame();
             return v;
         }},
    };
    // The cases share one scene without clearing it; each check goes through the vehicle its own
    // case returned.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vehicle* v = c.seat();
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Occupants().size(), 1u);
        Team* team = v->Occupants().front()->Team();
        ASSERT_NE(team, nullptr);
        EXPECT_EQ(v->node()->getComponent<Radar::Trackable>()->Team(), team);
        auto* selector = v->node()->getComponentInChildren<Radar::TargetSelector>();
        EXPECT_EQ(&selector->SelectableTeams(), &team->HostileTeams());
        // However early the pilot sat down, the vehicle's own team must be recorded before it is
        // replaced. Taking it from the signature too late would store the pilot's team instead.
        const Team* original = v->node()->getComponent<GameAgentVehicleSetupManager>()->originalTeam;
        EXPECT_NE(original, nullptr);
        EXPECT_NE(original, team) << "the team it started with is its own, not the pilot's";
    }
}

// A bad entry becomes -1 and keeps its place, so the entries after it still belong to the right
// mounts. With a catalogue of 3 the valid indexes are 0 to 2, and -1 is a normal "empty" that is
// not reported. In "3 -2 1" both 3 and -2 fall outside, giving {-1, -1, 1} and two problems.
TEST(VehicleLoadoutTest, StoredLoadoutsParseAndBadEntriesReadAsEmpty) {
    struct Case {
        const char* stored;
        std::vector<int> entries;
        // How many problems are reported; their wording is not checked.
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
