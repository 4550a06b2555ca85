// Module linkers: the vehicle's chosen receivers feed the mounted module's health pool while it
// is mounted, and its events are relayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "combat/CombatTypes.h"
#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/Module.h"
#include "combat/ModuleManager.h"
#include "combat/ModuleMount.h"
#include "combat/linkers/DamageableModuleLinker.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"

namespace Halden::Skirmish {
namespace {

// Checks that damage sent to a vehicle's receivers reaches the health pool of whichever module is
// mounted, and that the linker passes the damage on through its own event. The fixture builds a
// mech with one receiver on its hull and a mount and linker together on its shoulder, then steps
// once so they start. Tests then mount or unmount modules and hit the receiver, reading the result
// from the pool, the receiver's binding and the summed event amounts. The last test leaves the
// fixture's mech alone and builds its own robot for each start order.
struct LinkerTest : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Links"));
    engine::Node* mech = nullptr;
    ModuleMount* mount = nullptr;
    DamageableModuleLinker* linker = nullptr;
    DamageReceiver* hull = nullptr;

    LinkerTest() {
        registerCombatTypes();
        engine::registerPhysicsTypes();
        engine::render::registerRenderTypes();
        mech = scene.createRoot("Mech");
        // The mech stays switched off while it is put together, so the linker already has its
        // receiver in the list when switching on and the step below let it start.
        mech->setActive(false);
        hull = mech->createChild("Hull")->addComponent<DamageReceiver>();
        engine::Node* hardpoint = mech->createChild("Shoulder");
        mount = hardpoint->addComponent<ModuleMount>();
        linker = hardpoint->addComponent<DamageableModuleLinker>();
        linker->damageReceivers.emplace_back(hull);
        mech->setActive(true);
        h.step();
    }

    Module* module(const char* name, bool withPool) {
        engine::Node* n = scene.createRoot(name);
        auto* m = n->addComponent<Module>();
        if (withPool) {
            auto* pool = n->addComponent<Damageable>();
            // All three values are set by hand, so the pool reads as full at once and a test can
            // hit it without running a frame first.
            pool->healthCapacity = pool->startingHealth = pool->currentHealth = 100.0f;
        }
        return m;
    }
};

TEST_F(LinkerTest, MountedModulesPoolTakesTheVehiclesHitsUntilUnmounted) {
    // The fixture never assigns moduleMount, so a match here means the linker filled it in from
    // its own node.
    ASSERT_EQ(linker->moduleMount.get(), mount) << "found on its own object";
    Module* shield = module("Shield", true);
    auto* pool = shield->node()->getComponent<Damageable>();
    float relayed = 0.0f;
    linker->onDamageableModuleDamaged.connect(
        [&](float amount, glm::vec3, HealthModifierType*, engine::Node*) { relayed += amount; });

    // The module is mounted within this call: the hit on the next line already lands in its pool,
    // taking it from 100 to 70, with no frame in between.
    mount->AddMountableModule(shield, {}, true);
    hull->Damage(30.0f, glm::vec3(0), nullptr, nullptr);
    EXPECT_FLOAT_EQ(pool->CurrentHealth(), 70.0f);
    EXPECT_FLOAT_EQ(relayed, 30.0f);

    // Index -1 mounts no module. The second hit of 30 must then change neither figure; a binding
    // left behind would show as 40 in the pool and 60 relayed.
    mount->MountModule(-1);
    hull->Damage(30.0f, glm::vec3(0), nullptr, nullptr);
    EXPECT_FLOAT_EQ(pool->CurrentHealth(), 70.0f) << "unmounting unbinds the receivers";
    EXPECT_FLOAT_EQ(relayed, 30.0f);
}

TEST_F(LinkerTest, AModuleWithoutAPoolChangesNoReceiver) {
    auto* own = mech->addComponent<Damageable>();
    // The receiver gets a pool of its own first, so the check can tell a binding left alone from
    // one that was cleared or replaced.
    hull->SetDamageable(own);
    mount->AddMountableModule(module("Gun", false), {}, true);
    EXPECT_EQ(hull->damageable.get(), own);
}

TEST_F(LinkerTest, ThePoolIsBoundInEveryStartOrder) {
    // The vehicle's module manager makes the mount load (and mount its shield) when it starts,
    // the mount loads when it starts; the linker must end up bound whichever starts first.
    enum Part { Manager, Mount, Linker };
    // The values stand in ascending order, which std::next_permutation needs to visit all six
    // orders before it returns false and ends the loop.
    std::array<Part, 3> order{Manager, Mount, Linker};
    const char* names[] = {"manager", "mount", "linker"};
    do {
        std::string trace;
        for (Part p : order)
            trace += std::string(names[p]) + " ";
        SCOPED_TRACE(trace);
        engine::Node* robot = scene.createRoot("Robot");
        auto* receiver = robot->createChild("Hull")->addComponent<DamageReceiver>();
        engine::Node* hardpoint = robot->createChild("Shoulder");
        // The shield sits under the hardpoint before any part is added, and no test code mounts
        // it: the mount has to pick it up by itself when it loads.
        engine::Node* shield = hardpoint->createChild("Shield");
        shield->addComponent<Module>();
        auto* pool = shield->addComponent<Damageable>();
        pool->healthCapacity = pool->startingHealth = pool->currentHealth = 100.0f;
        ModuleMount* robotMount = nullptr;
        DamageableModuleLinker* robotLinker = nullptr;
        // Components added to live nodes start in the order they were added.
        for (Part p : order) {
            if (p == Manager) robot->addComponent<ModuleManager>();
            if (p == Mount) robotMount = hardpoint->addComponent<ModuleMount>();
            if (p == Linker) {
                robotLinker = hardpoint->addComponent<DamageableModuleLinker>();
                robotLinker->damageReceivers.emplace_back(receiver);
            }
        }
        // Set only after the loop, because in some orders the linker is added before the mount
        // exists. It still comes before the step in which the parts start.
        robotLinker->moduleMount = engine::Ref<ModuleMount>(robotMount);
        float relayed = 0.0f;
        robotLinker->onDamageableModuleDamaged.connect(
            [&](float amount, glm::vec3, HealthModifierType*, engine::Node*) { relayed += amount; });
        h.step();
        ASSERT_EQ(robotMount->Module(), shield->getComponent<Module>());
        EXPECT_EQ(receiver->damageable.get(), pool);
        receiver->Damage(30.0f, glm::vec3(0), nullptr, nullptr);
        EXPECT_FLOAT_EQ(pool->CurrentHealth(), 70.0f);
        // The sum also catches a double binding: if the mount's load ran the linking twice, one
        // hit of 30 would be relayed as 60.
        EXPECT_FLOAT_EQ(relayed, 30.0f) << "relayed once";
        robotMount->MountModule(-1);
        EXPECT_EQ(receiver->damageable.get(), nullptr);
        // The robot is destroyed and a frame run before the next order, so each order starts with
        // a newly built robot.
        robot->destroy();
        h.step();
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace Halden::Skirmish
