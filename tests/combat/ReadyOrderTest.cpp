// A copy readies its tree before anything in it starts, children first: mounts have loaded, the
// vehicle has its managers and a Health has its pools while the copy is still fresh, whatever the
// order the components start in afterwards.

#include <gtest/gtest.h>

#include "combat/Damageable.h"
#include "combat/Health.h"
#include "combat/HealthType.h"
#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

/// A manager that starts before everything else in its tree and writes what it is told.
class EarlyManager : public ModuleManager {
public:
    std::vector<std::string> heard;
    int activations = 0;

    int executionOrder() const override { return -100; }
    void OnModuleMounted(Module* m) override { heard.push_back("+" + m->Label()); }
    void OnModuleUnmounted(Module* m) override { heard.push_back("-" + m->Label()); }
    void ActivateModuleManager() override { ++activations; }
    static void describe(engine::Schema<EarlyManager>& s) { s.base<ModuleManager>(); }
};

class ReadyOrderTest : public CombatFixture {
protected:
    ReadyOrderTest() {
        static const bool registered = [] {
            engine::TypeRegistry::instance().registerComponent<EarlyManager>("EarlyManager");
            return true;
        }();
        (void)registered;
        vehicle_ = original_.addComponent<Vehicle>();
        original_.addComponent<EarlyManager>();
    }
    /// A copy of the original, placed in the scene as it comes out of the copy.
    engine::Node* copy() { return engine::instantiate(original_, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)); }
    ModuleMount* mountWithGun(engine::Node& on) {
        auto* mount = on.createChild("Mount")->addComponent<ModuleMount>();
        std::string error;
        mount->defaultModuleTemplates = {
            engine::TemplateRef{harness_.content().findTemplate("combat/gun_module", error)}};
        EXPECT_TRUE(mount->defaultModuleTemplates[0]) << error;
        return mount;
    }

    engine::Node original_{"Mech"};  // in no scene: what a template's prototype is
    Vehicle* vehicle_ = nullptr;
};

TEST_F(ReadyOrderTest, AnAgentEnteringAFreshCopyActivatesItsManagersAtOnce) {
    engine::Node* mech = copy();
    mech->getComponent<Vehicle>()->OnEntered(root("Pilot")->addComponent<GameAgent>());
    EXPECT_EQ(mech->getComponent<EarlyManager>()->activations, 1);  // no frame has run
}

TEST_F(ReadyOrderTest, AModuleMountedBeforeItsManagerStartsIsReportedOnce) {
    mountWithGun(original_);
    engine::Node* mech = copy();
    auto* mount = mech->find("Mount")->getComponent<ModuleMount>();
    ASSERT_NE(mount->Module(), nullptr);  // loaded and mounted by the copy, before any start
    EXPECT_EQ(mount->Module()->Label(), "Test Gun");

    auto* manager = mech->getComponent<EarlyManager>();
    frame();  // the manager starts before the mount
    frame();
    EXPECT_EQ(manager->heard, (std::vector<std::string>{"+Test Gun"}));
    mount->MountModule(-1);
    EXPECT_EQ(manager->heard, (std::vector<std::string>{"+Test Gun", "-Test Gun"}));
}

TEST_F(ReadyOrderTest, AMountHoldsOnlyTheModulesNoDeeperMountHolds) {
    // Base mount > Head module > Arm mount with a default gun: the arm is readied, and loads, first.
    auto* base = original_.createChild("Base")->addComponent<ModuleMount>();
    engine::Node* head = base->node()->createChild("Head");
    head->addComponent<Module>()->label = "Head";
    mountWithGun(*head);
    engine::Node* mech = copy();
    const auto* copiedBase = mech->find("Base")->getComponent<ModuleMount>();
    const auto* arm = mech->find("Base/Head/Mount")->getComponent<ModuleMount>();
    ASSERT_EQ(copiedBase->MountableModules().size(), 1u);
    EXPECT_EQ(copiedBase->Module()->Label(), "Head");
    ASSERT_EQ(arm->MountableModules().size(), 1u);
    EXPECT_EQ(arm->Module()->Label(), "Test Gun");
    EXPECT_EQ(arm->Module()->node()->parent(), arm->node());
}

TEST_F(ReadyOrderTest, AHealthFindsTheModulesOwnHealthsPoolsBeforeEitherStarts) {
    HealthType armor;
    original_.addComponent<Health>();
    auto* mount = original_.createChild("Mount")->addComponent<ModuleMount>();
    engine::Node* pod = mount->node()->createChild("Pod");
    pod->addComponent<Module>()->label = "Pod";
    pod->addComponent<Health>();
    auto* podPool = pod->createChild("Tank")->addComponent<Damageable>();
    podPool->healthType = &armor;

    engine::Node* mech = copy();
    auto* health = mech->getComponent<Health>();
    const Health* podHealth = mech->find("Mount/Pod")->getComponent<Health>();
    ASSERT_EQ(podHealth->Damageables().size(), 1u);  // ready before the Health above it
    EXPECT_EQ(health->Damageables().size(), 1u);
    frame();
    ASSERT_EQ(health->Damageables().size(), 1u);  // the mounted pod's pool, once
    EXPECT_EQ(health->Damageables().front().get(), podHealth->Damageables().front().get());
}

}  // namespace
}  // namespace Halden::Skirmish::testing
