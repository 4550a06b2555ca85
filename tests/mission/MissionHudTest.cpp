// The mech HUD add-ons: cooldown timers and the weapon list's bars, jetpack fuel with its gauge,
// the damage diagram, the mini-map and the ammunition counter.

#include <gtest/gtest.h>

#include "combat/Damageable.h"
#include "combat/Health.h"
#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "combat/ModuleType.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUDRadar.h"
#include "hud/HUDTargetBoxes.h"
#include "mission/AmmoContainer.h"
#include "mission/CooldownTimer.h"
#include "mission/HUDDisplayedDamageable.h"
#include "mission/HUDMechDamage.h"
#include "mission/HUDModuleTargetingLinker.h"
#include "mission/HUDWeaponDisplay.h"
#include "mission/HUDWeaponItem.h"
#include "mechs/IJetpackMotor.h"
#include "mission/JetpackFuel.h"
#include "mission/MapPosition.h"
#include "mission/MissionTypes.h"
#include "mission/UIFillBarController.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/Trackable.h"

namespace {

using Halden::Skirmish::Damageable;
using Halden::Skirmish::Health;
using Halden::Skirmish::Module;
using Halden::Skirmish::ModuleMount;
using Halden::Skirmish::ModuleType;
using Halden::Skirmish::UIFillBarController;
using Halden::Skirmish::Radar::HUDRadar;
using Halden::Skirmish::Radar::HUDTargetBoxes;
using Halden::Skirmish::Radar::TargetLeader;
using Halden::Skirmish::Radar::TargetLocker;
using Halden::Skirmish::Radar::Trackable;
using Halden::Skirmish::Radar::TrackableType;

/// A motor that thrusts while asked to and obeys the fuel's permission.
class FakeMotor : public engine::Component, public IJetpackMotor {
public:
    // The motor reports flying only while both flags hold. Once the fuel withdraws its permission,
    // Jetpacking() turns false even though wantsToFly is still set, as with a player who keeps the
    // key held.
    bool wantsToFly = false;
    bool enabled = true;
    bool Jetpacking() const override { return wantsToFly && enabled; }
    void SetJetpackingEnabled(bool e) override { enabled = e; }
};

// Shared ground for the HUD tests: a harness and one active scene. The runtime takes ownership of
// the scene, so `scene` is a borrowed pointer that is good only while `h` lives.
struct MissionHud : ::testing::Test {
    MissionHud() {
        // Registration comes before the scene exists, so every component a test adds comes after
        // it.
        registerMissionTypes();
        scene = &h.runtime().activate(std::make_unique<engine::Scene>("Mission"));
    }
    /// A bar whose fill image the test reads.
    UIFillBarController* bar(const std::string& name) {
        engine::Node* n = scene->createRoot(name);
        auto* fill = n->createChild("Fill")->addComponent<engine::ui::Image>();
        auto* b = n->addComponent<UIFillBarController>();
        b->barFill = fill;
        return b;
    }
    engine::testing::Harness h;
    engine::Scene* scene = nullptr;
};

// At the default rate of 5 per second a full cooldown of 1.0 lasts 0.2 s. The journal records the
// edges, start and finish, while `last` follows the value in between.
TEST_F(MissionHud, CooldownCountsDownAtItsRate) {
    auto* timer = scene->createRoot("Gun")->addComponent<CooldownTimer>();
    std::vector<std::string> journal;
    timer->onCooldownStarted.connect([&] { journal.push_back("start"); });
    timer->onCooldownFinished.connect([&] { journal.push_back("finish"); });
    // The start value lies outside the timer's range of 0 to 1, so a later 0 or 1 can only have
    // come from the signal.
    float last = -1.0f;
    timer->onCooldownValueChanged.connect([&](float v) { last = v; });

    // Setting zero on an idle timer is no cooldown: neither event may fire, or listeners would see
    // a finish without a start.
    timer->SetValue(0.0f);
    EXPECT_FALSE(timer->IsCooling());
    EXPECT_TRUE(journal.empty());

    timer->SetValue(1.5f);  // clamped to a full cooldown
    EXPECT_FLOAT_EQ(timer->CurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ(last, 1.0f);
    // 0.1 s at 5 per second takes 0.5 off the full 1.0.
    h.advance(0.1f);
    EXPECT_TRUE(timer->IsCooling());
    EXPECT_NEAR(last, 0.5f, 0.02f);
    // The total is now 0.21 s, which would carry the value to 1 - 1.05 = -0.05. The timer must
    // stop at exactly 0 and report that last value.
    h.advance(0.11f);  // 0.2 s at the default rate of 5 per second
    EXPECT_FALSE(timer->IsCooling());
    EXPECT_FLOAT_EQ(last, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "finish"}));

    // The switch stops the countdown but not SetValue: the new value is still taken and then stays
    // where it is.
    timer->cooldownEnabled = false;
    timer->SetValue(1.0f);
    h.advance(0.5f);
    EXPECT_FLOAT_EQ(timer->CurrentValue(), 1.0f);  // paused, not counting
}

TEST_F(MissionHud, WeaponListShowsListedModulesInTypeOrderWithLiveCooldownBars) {
    // The three types are left at their defaults, so the display can tell them apart only by
    // address. They are locals and must outlive the display's use of them in this test.
    ModuleType gun, missiles, shield;
    std::string error;
    engine::TemplateRef row;
    row.tmpl = h.content().findTemplate("hud/weapon_row", error);
    ASSERT_TRUE(row.tmpl) << error;
    engine::Node* list = scene->createRoot("List");
    auto* display = scene->createRoot("Mech")->addComponent<HUDWeaponDisplay>();
    display->itemTemplate = row;
    display->itemParent = list;
    // Missiles stand before the gun here, while the cannon is mounted before the rockets below. A
    // list that merely kept mounting order would therefore fail the label checks.
    display->displayedModuleTypes = {&missiles, &gun};
    auto module = [&](const char* label, ModuleType* type, bool cooldown) {
        engine::Node* n = scene->createRoot(label);
        auto* m = n->addComponent<Module>();
        m->label = label;
        m->moduleType = type;
        // The timer is optional on a module. The rockets go without one, to show what the row does
        // with its bar then.
        if (cooldown) n->addComponent<CooldownTimer>();
        return m;
    };
    Module* cannon = module("Cannon", &gun, true);
    Module* rockets = module("Rockets", &missiles, false);
    Module* bubble = module("Bubble", &shield, true);
    display->OnModuleMounted(cannon);
    display->OnModuleMounted(bubble);  // not a listed type
    display->OnModuleMounted(rockets);
    ASSERT_EQ(display->displayedModules.size(), 2u);
    // Reads the children of the list node rather than displayedModules, so the order checked is
    // the one on screen.
    auto labelAt = [&](int i) { return list->child(i)->getComponent<HUDWeaponItem>()->label->text; };
    EXPECT_EQ(labelAt(0), "Rockets");  // missiles come first in the type list
    EXPECT_EQ(labelAt(1), "Cannon");

    // Both rows are fetched before anything is unmounted, because removing an entry shortens
    // displayedModules. The cannon's row is read again after its unmount, so the display has to
    // hide the row and not destroy it on the spot.
    HUDWeaponItem* cannonRow = display->displayedModules[1].displayItem.get();
    HUDWeaponItem* rocketRow = display->displayedModules[0].displayItem.get();
    EXPECT_TRUE(cannonRow->cooldownBar->node()->activeSelf());
    EXPECT_FALSE(rocketRow->cooldownBar->node()->activeSelf());  // no cooldown timer

    auto* timer = cannon->node()->getComponent<CooldownTimer>();
    timer->SetValue(1.0f);
    // No frame runs between SetValue and this check: the bar follows the timer's change signal
    // directly.
    EXPECT_FLOAT_EQ(cannonRow->cooldownBar->FillAmount(), 1.0f);
    h.advance(0.1f);
    // The bar has to match the timer closely, whatever the timer's exact value. The looser bound
    // on the next line proves that it moved at all, from 1.0 to about 0.5.
    EXPECT_NEAR(cannonRow->cooldownBar->FillAmount(), timer->CurrentValue(), 1e-6f);
    EXPECT_LT(cannonRow->cooldownBar->FillAmount(), 0.6f);

    display->OnModuleUnmounted(bubble);  // never listed: nothing changes
    EXPECT_EQ(display->displayedModules.size(), 2u);
    display->OnModuleUnmounted(cannon);
    EXPECT_EQ(display->displayedModules.size(), 1u);
    EXPECT_FALSE(cannonRow->node()->activeSelf());
    // The bar was left near 0.5. Had the unmount kept the connection, this call would push it to
    // 1.0 and break the 0.6 bound.
    timer->SetValue(1.0f);  // the bar no longer follows the timer
    EXPECT_LT(cannonRow->cooldownBar->FillAmount(), 0.6f);
}

// The fuel reads the motor through Jetpacking() and answers through SetJetpackingEnabled(). The
// test follows that loop once round: burn, block at zero, recharge, release.
TEST_F(MissionHud, FuelEmptiesWhileFlyingAndBlocksTheJetpackAtZero) {
    engine::Node* mech = scene->createRoot("Mech");
    // The mech stays inactive until the motor and gauge are assigned, so the fuel component comes
    // to life with both in place.
    mech->setActive(false);
    auto* motor = mech->addComponent<FakeMotor>();
    auto* fuel = mech->addComponent<JetpackFuel>();
    fuel->characterController = motor;
    fuel->fuelGauge = bar("Gauge");
    mech->setActive(true);
    EXPECT_FLOAT_EQ(fuel->currentFuel, 100.0f);

    motor->wantsToFly = true;
    // 2.5 s at 20 per second burns 50 of the 100 units, so the gauge stands at one half.
    h.advance(2.5f);  // 20 per second
    EXPECT_NEAR(fuel->currentFuel, 50.0f, 0.5f);
    EXPECT_NEAR(fuel->fuelGauge->FillAmount(), 0.5f, 0.01f);
    EXPECT_TRUE(motor->Jetpacking());
    // The other 50 units need about 2.5 s more, well inside the 4 s limit. Stopping at the first
    // frame with the permission gone lets the next checks look at that very frame.
    h.runUntil([&] { return !motor->enabled; }, 4.0f);
    EXPECT_FLOAT_EQ(fuel->currentFuel, 0.0f);
    EXPECT_FALSE(motor->Jetpacking());  // blocked in the frame the tank ran dry
    EXPECT_FLOAT_EQ(fuel->fuelGauge->FillAmount(), 0.0f);
    // wantsToFly is still true, but the blocked motor no longer reports flying, so the fuel
    // recharges instead of burning. Any amount above zero is enough to lift the block.
    h.step();  // one frame of recharge gives the permission back
    EXPECT_GT(fuel->currentFuel, 0.0f);
    EXPECT_TRUE(motor->enabled);
}

// With no motor assigned nothing burns. After a second the fuel still reads 100, and the gauge
// divides by maxFuel: 100 / 200 = 0.5.
TEST_F(MissionHud, BiggerTankStillHoldsOneHundred) {
    engine::Node* mech = scene->createRoot("Mech");
    mech->setActive(false);
    auto* fuel = mech->addComponent<JetpackFuel>();
    fuel->maxFuel = 200.0f;
    fuel->fuelGauge = bar("Gauge");
    mech->setActive(true);
    h.advance(1.0f);
    EXPECT_FLOAT_EQ(fuel->currentFuel, 100.0f);
    EXPECT_FLOAT_EQ(fuel->fuelGauge->FillAmount(), 0.5f);
}

// A damage diagram with three parts facing a target that has only two of them. Parts and
// damageables are paired by id, so "shield" is the part without a counterpart.
struct DiagramFixture : MissionHud {
    DiagramFixture() {
        target = mechWith("Target", {{"hull", 400}, {"gun", 50}}, TrackableType::Ship);
        engine::Node* diagramNode = scene->createRoot("Diagram");
        // The diagram is kept inactive while its items get their ids and the parent is set.
        // Activating it earlier would start it with nothing to pair.
        diagramNode->setActive(false);
        parts = diagramNode->createChild("Parts");
        for (const char* id : {"hull", "gun", "shield"}) {
            engine::Node* n = parts->createChild(id);
            n->addComponent<engine::ui::Image>();
            n->addComponent<HUDDisplayedDamageable>()->damageableID = id;
        }
        diagram = diagramNode->addComponent<HUDMechDamage>();
        diagram->visualElementsParent = parts;
        diagramNode->setActive(true);
        h.step();
    }
    // Builds a live target whose child nodes bear the same names as their damageable ids, which is
    // what lets pool() find them by id. The closing step gives the new components a frame before a
    // test uses them.
    Trackable* mechWith(const std::string& name, std::vector<std::pair<std::string, float>> pools,
                        TrackableType type) {
        engine::Node* n = scene->createRoot(name);
        n->addComponent<Health>();
        for (auto& [id, capacity] : pools) {
            auto* d = n->createChild(id)->addComponent<Damageable>();
            d->damageableID = id;
            // All three health values agree, so each pool begins full, at a fraction of 1.
            d->healthCapacity = d->startingHealth = capacity;
            d->currentHealth = capacity;
        }
        auto* t = n->addComponent<Trackable>();
        t->trackableType = type;
        h.step();
        return t;
    }
    // The lookup is dereferenced unchecked, so the id has to be one of the diagram's three. pool()
    // has the same rule for the parts of the mech it is given: the target has no "shield" to ask
    // for.
    HUDDisplayedDamageable* item(const char* id) {
        return parts->find(id)->getComponent<HUDDisplayedDamageable>();
    }
    Damageable* pool(Trackable* t, const char* id) { return t->node()->find(id)->getComponent<Damageable>(); }
    glm::vec4 shownColor(const char* id) { return parts->find(id)->getComponent<engine::ui::Image>()->color; }

    Trackable* target = nullptr;
    engine::Node* parts = nullptr;
    HUDMechDamage* diagram = nullptr;
};

TEST_F(DiagramFixture, EachPartShowsItsHealthFraction) {
    diagram->SetTarget(target);
    int hits = 0;
    item("gun")->onDamaged.connect([&] { ++hits; });
    // 30 off the gun's 50 leaves 20, a fraction of 0.4. The hull keeps its 400 of 400 and so the
    // colour at 1.0.
    pool(target, "gun")->Damage(30.0f, {}, nullptr, nullptr);
    h.step();
    EXPECT_EQ(hits, 1);
    const auto& gradient = item("gun")->healthColorGradient;
    EXPECT_EQ(shownColor("gun"), gradient.evaluate(20.0f / 50.0f));
    EXPECT_EQ(shownColor("hull"), gradient.evaluate(1.0f));
    EXPECT_TRUE(parts->find("hull")->activeSelf());
    EXPECT_FALSE(parts->find("shield")->activeSelf());  // the target has no such part

    // The hit is larger than the 20 left, so the gun is destroyed. A destroyed part takes its own
    // colour instead of one from the gradient.
    pool(target, "gun")->Damage(100.0f, {}, nullptr, nullptr);
    h.step();
    EXPECT_EQ(shownColor("gun"), item("gun")->destroyedColor);

    // Without a target the node holding all the items is hidden.
    diagram->SetTarget(static_cast<Trackable*>(nullptr));
    EXPECT_FALSE(parts->activeSelf());
}

TEST_F(DiagramFixture, TargetOfAnotherTypeLeavesTheDiagramInPlace) {
    // With the filter on, only listed types may be shown. The turret is refused, and a refused
    // target must not clear the one already on display.
    diagram->defineDisplayableTypes = true;
    diagram->displayableTypes = {TrackableType::Ship};
    diagram->SetTarget(target);
    Trackable* turret = mechWith("Turret", {{"hull", 10}}, TrackableType::Turret);
    diagram->SetTarget(turret);
    // Two levels are checked: the diagram's own target, and the link from an item to its
    // damageable. Both must still belong to the first mech.
    EXPECT_EQ(diagram->targetHealth.get(), target->node()->getComponent<Health>());
    EXPECT_EQ(item("hull")->connectedDamageable.get(), pool(target, "hull"));
    // A new target disconnects the old parts: their hits no longer reach the items.
    diagram->displayableTypes.push_back(TrackableType::Turret);
    // The same call is now accepted. The turret has a hull but no gun, so the gun item ends up
    // connected to nothing, and a hit on the old target's gun must not reach it.
    diagram->SetTarget(turret);
    int hits = 0;
    item("gun")->onDamaged.connect([&] { ++hits; });
    pool(target, "gun")->Damage(1.0f, {}, nullptr, nullptr);
    EXPECT_EQ(hits, 0);
}

// The map is 500 units wide for 1000 of world, a scale of 0.5. The player stands at (200, -100)
// from the origin in x and z, and the map slides the opposite way: (-100, 50). Height plays no
// part, and the yaw of 90 becomes the pivot's z angle.
TEST_F(MissionHud, MiniMapScrollsAndTurnsWithThePlayer) {
    engine::Node* canvas = scene->createRoot("Canvas");
    auto* pivot = canvas->createChild("Pivot")->addComponent<engine::ui::RectTransform>();
    // The map hangs under the pivot, so the pivot's turn carries the already shifted map with it.
    auto* map = pivot->node()->createChild("Map")->addComponent<engine::ui::RectTransform>();
    engine::Node* origin = scene->createRoot("Origin");
    origin->setPosition({100, 0, 100});
    engine::Node* player = scene->createRoot("Player");
    auto* mini = scene->createRoot("MiniMap")->addComponent<MapPosition>();
    mini->mapRealSize = 1000.0f;
    mini->mapUISize = 500.0f;
    mini->map = map;
    mini->mapPivot = pivot;
    mini->mapOrigin = origin;
    mini->playerVehicle = player;
    player->setPosition({300, 5, 0});
    player->setEulerAngles({0, 90, 0});
    h.step();
    EXPECT_NEAR(map->anchoredPosition.x, -100.0f, 1e-3f);
    EXPECT_NEAR(map->anchoredPosition.y, 50.0f, 1e-3f);
    EXPECT_NEAR(pivot->node()->localEulerAngles().z, 90.0f, 0.01f);
}

// The second draw finds the container empty and must leave the count at 0 rather than take it to
// -1.
TEST(Ammo, NeverBelowZero) {
    AmmoContainer ammo;
    ammo.numAmmo = 1;
    EXPECT_TRUE(ammo.HasAmmo());
    ammo.DrawAmmo();
    ammo.DrawAmmo();
    EXPECT_EQ(ammo.numAmmo, 0);
    EXPECT_FALSE(ammo.HasAmmo());
}

}  // namespace

TEST_F(MissionHud, MountedWeaponsShowTheirLeadsAndLocksOnTheHudWhileMounted) {
    engine::Node* mech = scene->createRoot("Mech");
    auto* mount = mech->createChild("Mount")->addComponent<ModuleMount>();
    // A gun with its leader on the module, a pod with its locker deeper down.
    auto* gun = mech->createChild("Gun")->addComponent<Module>();
    auto* leader = gun->node()->addComponent<TargetLeader>();
    auto* pod = mech->createChild("Pod")->addComponent<Module>();
    auto* locker = pod->node()->createChild("Seeker")->addComponent<TargetLocker>();
    // Modules are numbered in the order they are added: the gun is 0, the pod 1. The last argument
    // asks for the module to be mounted straight away, which happens here for the gun alone.
    mount->AddMountableModule(gun, {}, true);
    mount->AddMountableModule(pod, {}, false);

    engine::Node* hud = scene->createRoot("HUD");
    auto* boxes = hud->addComponent<HUDTargetBoxes>();
    auto* radar = hud->addComponent<HUDRadar>();
    auto* linker = hud->addComponent<HUDModuleTargetingLinker>();
    linker->moduleMounts = {engine::Ref<ModuleMount>(mount)};
    linker->hudTargetBoxes = boxes;
    linker->hudRadar = radar;
    // The linker gets its references before this first frame, so they are in place when it starts.
    h.step();
    // The gun was mounted before the linker started: its leader is on the boxes all the same.
    ASSERT_EQ(boxes->targetLeaders.size(), 1u);
    EXPECT_EQ(boxes->targetLeaders[0].get(), leader);
    EXPECT_TRUE(boxes->targetLockers.empty());

    // Mounting the pod displaces the gun. The leader must leave and the locker arrive within this
    // call, as no frame is stepped before the checks.
    mount->MountModule(1);
    EXPECT_TRUE(boxes->targetLeaders.empty());
    ASSERT_EQ(boxes->targetLockers.size(), 1u);
    EXPECT_EQ(boxes->targetLockers[0].get(), locker);
    // A locker goes to the radar as well as to the target boxes, so both lists have to be kept in
    // step.
    ASSERT_EQ(radar->targetLockers.size(), 1u);
    EXPECT_EQ(radar->targetLockers[0].get(), locker);

    // An index of -1 selects no module. The pod comes off with nothing in its place, and both
    // displays must drop its locker.
    mount->MountModule(-1);
    EXPECT_TRUE(boxes->targetLockers.empty());
    EXPECT_TRUE(radar->targetLockers.empty());
}
