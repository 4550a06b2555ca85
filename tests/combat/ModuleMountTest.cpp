/*
 * Checks how a ModuleMount collects candidate modules, shows one of them and parks the others.
 * Candidates come from child nodes, from templates copied at start, or from AddMountableModule,
 * and a typed mount turns away those of other types. At most one is mounted; its index is -1 when
 * the mount is empty. A swap first unmounts the old module and then mounts the new one, with
 * events from both the module and the mount. Those events land in a shared journal, whose order
 * the tests compare, so listeners must be attached before the step under test.
 */
#include <gtest/gtest.h>

#include "combat/HealthModifier.h"
#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "combat/ModuleType.h"
#include "engine/testing/Harness.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

using Journal = std::vector<std::string>;

// The complete warning for index 5, compared against the captured log, so it has to match the
// mount's wording character for character.
const char* const kOutOfRange5 =
    "Cannot load module at index 5because it is out of range. Please specify an index that is within the "
    "Mountable "
    "Modules array size.";
const char* const kIncompatibleChild =
    "Skipping loading of child module as it is an incompatible type for this module mount.";

// In the journal, "A.Mount" comes from the module itself and "mount+A" from the mount; a minus
// sign marks the mount's unmounting event.
class ModuleMountTest : public CombatFixture {
protected:
    /// A mount with `count` child modules named A, B, C..., started.
    ModuleMount* mountWith(int count) {
        engine::Node* n = root("Mount");
        auto* mount = n->addComponent<ModuleMount>();
        for (int i = 0; i < count; ++i)
            modules_.push_back(makeModule(std::string(1, char('A' + i)), n));
        // Listeners are attached before frame(), because the first child is mounted in that frame
        // and its events would otherwise be lost.
        watch(*mount);
        for (Module* m : modules_)
            watch(*m);
        frame();
        return mount;
    }
    // Reads the node's own active flag. The index follows creation order, so mountWith should be
    // called once per test.
    bool shown(int i) const { return modules_[static_cast<std::size_t>(i)]->node()->activeSelf(); }

    std::vector<Module*> modules_;
};

TEST_F(ModuleMountTest, StartMountsTheFirstChildAndCycleSwapsInEventOrder) {
    ModuleMount* mount = mountWith(2);
    // B gets an Unmount although it was never mounted: that is how a candidate is parked. The
    // mount itself stays silent about B, so its listeners hear of real swaps only.
    EXPECT_EQ(journal_, (Journal{"A.Mount", "mount+A", "B.Unmount"}));
    EXPECT_EQ(mount->MountedModuleIndex(), 0);
    EXPECT_EQ(mount->Module(), modules_[0]);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    ASSERT_EQ(mount->MountableModules().size(), 2u);
    EXPECT_FALSE(mount->MountableModules()[1].moduleTemplate);

    journal_.clear();
    mount->Cycle(true);
    // The old module is fully gone, with both of its events raised, before the new one is
    // announced. A listener can therefore release what belonged to A before it sets up B.
    EXPECT_EQ(journal_, (Journal{"A.Unmount", "mount-A", "B.Mount", "mount+B"}));
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(mount->Module(), modules_[1]);
}

TEST_F(ModuleMountTest, CycleWrapsBothWays) {
    ModuleMount* mount = mountWith(3);
    struct Case {
        int from;
        bool forward;
        int expected;
    };
    // From 2 forward the index wraps to 0, and from 0 back it wraps to 2. An empty mount needs its
    // own handling going back: -1 - 1 + 3 = 1 would pick the middle module, but the last one, 2,
    // is expected.
    const Case cases[] = {{0, true, 1},  {2, true, 0},  {0, false, 2},
                          {2, false, 1}, {-1, true, 0}, {-1, false, 2}};
    for (const Case& c : cases) {
        // The mount is shared by all cases, so each case first sets its own starting index.
        mount->MountModule(c.from);
        mount->Cycle(c.forward);
        EXPECT_EQ(mount->MountedModuleIndex(), c.expected)
            << "from " << c.from << (c.forward ? " forward" : " back");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown(i), i == c.expected) << i;
    }
}

// With one candidate the next index is the current one. Cycling must then do nothing at all,
// rather than unmount and remount A and raise four events.
TEST_F(ModuleMountTest, CycleNeedsTwoCandidates) {
    ModuleMount* mount = mountWith(1);
    journal_.clear();
    mount->Cycle(true);
    mount->Cycle(false);
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(mount->MountedModuleIndex(), 0);
}

TEST_F(ModuleMountTest, MountingMinusOneEmptiesTheMount) {
    ModuleMount* mount = mountWith(2);
    journal_.clear();
    mount->MountModule(-1);
    EXPECT_EQ(journal_, (Journal{"A.Unmount", "mount-A"}));
    EXPECT_EQ(mount->MountedModuleIndex(), -1);
    EXPECT_EQ(mount->Module(), nullptr);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
}

// There is no shortcut for an index that is already mounted: the module goes through a full
// unmount and mount, so this call can serve to restart it.
TEST_F(ModuleMountTest, MountingTheMountedIndexAgainRaisesBothEvents) {
    ModuleMount* mount = mountWith(2);
    journal_.clear();
    mount->MountModule(0);
    EXPECT_EQ(journal_, (Journal{"A.Unmount", "mount-A", "A.Mount", "mount+A"}));
    EXPECT_TRUE(shown(0));
}

// Unmounting comes before the index is checked. A refused index therefore still costs the mount
// its current module, and the index ends at -1 rather than back at 0.
TEST_F(ModuleMountTest, OutOfRangeIndexWarnsAndLeavesTheMountEmpty) {
    ModuleMount* mount = mountWith(2);
    journal_.clear();
    engine::log::Capture capture;
    mount->MountModule(5);
    EXPECT_EQ(capture.count(engine::log::Level::Warn, kOutOfRange5), 1);
    EXPECT_EQ(journal_, (Journal{"A.Unmount", "mount-A"}));  // the previous module is already gone
    EXPECT_EQ(mount->MountedModuleIndex(), -1);
    EXPECT_FALSE(shown(0));
    // Below -1 is refused the same way instead of reading outside the list.
    mount->MountModule(-3);
    EXPECT_EQ(capture.countContaining(engine::log::Level::Warn, "Cannot load module at index -3because"), 1);
    EXPECT_EQ(mount->MountedModuleIndex(), -1);
}

// An unknown label or a record that is not in the list leaves the mounted module in place, unlike
// an index out of range, which empties the mount.
TEST_F(ModuleMountTest, MountByLabelAndByRecord) {
    ModuleMount* mount = mountWith(3);
    mount->MountModule(std::string("C"));
    EXPECT_EQ(mount->MountedModuleIndex(), 2);
    mount->MountModule(std::string("c"));  // exact, case-sensitive: nothing happens
    EXPECT_EQ(mount->MountedModuleIndex(), 2);
    mount->MountModule(mount->MountableModules()[1]);
    EXPECT_EQ(mount->MountedModuleIndex(), 1);
    journal_.clear();
    // The record holds a module that was never added to this mount. It is looked up in the list,
    // not adopted, so no event is raised.
    mount->MountModule(MountableModule({}, makeModule("Stranger")));
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(mount->MountedModuleIndex(), 1);
}

// Both modules are told to unmount, but the mount raises no event of its own. Code that tracks the
// mounted module through the mount's events alone will not notice the clearing.
TEST_F(ModuleMountTest, ClearTellsModulesOnlyAndLeavesTheirObjects) {
    ModuleMount* mount = mountWith(2);
    journal_.clear();
    mount->ClearMountableModules();
    EXPECT_EQ(journal_, (Journal{"A.Unmount", "B.Unmount"}));
    EXPECT_TRUE(mount->MountableModules().empty());
    EXPECT_EQ(mount->MountedModuleIndex(), -1);
    EXPECT_TRUE(shown(0));  // not switched off
    EXPECT_FALSE(shown(1));
}

TEST_F(ModuleMountTest, TypedMountSkipsIncompatibleChildrenWithAWarning) {
    ModuleType gun, shield;
    engine::Node* n = root("Mount");
    auto* mount = n->addComponent<ModuleMount>();
    // The restriction has to be in place before frame(), when the children are examined.
    mount->specifyMountableTypes = true;
    mount->mountableTypes = {&gun};
    Module* s = makeModule("S", n, &shield);
    Module* g = makeModule("G", n, &gun);
    engine::log::Capture capture;
    frame();
    EXPECT_EQ(capture.count(engine::log::Level::Warn, kIncompatibleChild), 1);
    // S is not listed at all, so G takes index 0 although it is the second child.
    ASSERT_EQ(mount->MountableModules().size(), 1u);
    EXPECT_EQ(mount->Module(), g);
    EXPECT_TRUE(s->node()->activeSelf());  // untouched

    // Added by code, an incompatible module is refused without a word.
    capture.clear();
    Module* other = makeModule("Other", nullptr, &shield);
    // The empty result is the only sign of refusal here. The module is not parented to the mount
    // either, so it remains with the caller.
    EXPECT_FALSE(mount->AddMountableModule(other, {}, true).has_value());
    EXPECT_EQ(capture.countAtLeast(engine::log::Level::Warn), 0);
    EXPECT_EQ(mount->MountableModules().size(), 1u);
    EXPECT_EQ(other->node()->parent(), nullptr);
}

TEST_F(ModuleMountTest, AddedModuleIsParentedAtTheMountAndMountedOrParked) {
    engine::Node* n = root("Mount");
    n->setPosition({3, 0, 0});
    auto* mount = n->addComponent<ModuleMount>();
    // The mount starts with no children, so what follows tests adding to a mount that is already
    // running.
    frame();
    Module* a = makeModule("A");
    a->node()->setPosition({9, 9, 9});
    Module* b = makeModule("B");
    watch(*mount);
    watch(*a);
    watch(*b);
    const auto added = mount->AddMountableModule(a, {}, false);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->createdModule.get(), a);
    EXPECT_EQ(a->node()->parent(), n);
    // The position of 9, 9, 9 is dropped: the module is parented and then placed exactly at the
    // mount's origin.
    EXPECT_EQ(a->node()->localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(a->node()->activeSelf());
    mount->AddMountableModule(b, {}, true);
    // A was parked with an Unmount of its own. B's mounting is preceded by no unmounting, since
    // the mount was still empty, and B gets index 1 because parked candidates count.
    EXPECT_EQ(journal_, (Journal{"A.Unmount", "B.Mount", "mount+B"}));
    EXPECT_EQ(mount->MountedModuleIndex(), 1);
}

TEST_F(ModuleMountTest, ModuleAddedBeforeStartIsNotLoadedTwice) {
    // A spawner adds a module to a fresh copy before the mount starts; the mount then finds it
    // among its children and must recognise it.
    engine::Node* n = root("Mount");
    auto* mount = n->addComponent<ModuleMount>();
    Module* a = makeModule("A", n);
    // This mounts A before the mount has started. The scan of the children at start then meets A
    // again, and a second entry would make Cycle swap the module with itself.
    mount->AddMountableModule(a, {}, true);
    frame();
    EXPECT_EQ(mount->MountableModules().size(), 1u);
    EXPECT_EQ(mount->MountedModuleIndex(), 0);
}

TEST_F(ModuleMountTest, RootReachesRootUsersOfEveryCandidate) {
    engine::Node* mech = root("Mech");
    engine::Node* n = mech->createChild("Mount");
    auto* mount = n->addComponent<ModuleMount>();
    EXPECT_EQ(mount->RootTransform(), mech);  // reset: the topmost ancestor
    Module* a = makeModule("A", n);
    auto* muzzleA = a->node()->createChild("Muzzle")->addComponent<HealthModifier>();
    Module* b = makeModule("B", n);
    auto* muzzleB = b->node()->createChild("Muzzle")->addComponent<HealthModifier>();
    std::vector<engine::Node*> announced;
    // Connected before the first frame so that the announcement at start is caught as well. Two
    // entries are expected: the vehicle at start, then the new root.
    b->onSetRootTransform.connect([&](engine::Node* r) { announced.push_back(r); });
    frame();
    // B never started (it is parked inactive), yet its damage source knows the vehicle.
    EXPECT_EQ(muzzleA->RootTransform(), mech);
    EXPECT_EQ(muzzleB->RootTransform(), mech);

    engine::Node* other = root("Other");
    // A new root is passed on to parked candidates too. A damage source compares roots to spare
    // its own vehicle, so B must hold the right one by the time it is mounted.
    mount->SetRootTransform(other);
    EXPECT_EQ(mount->RootTransform(), other);
    EXPECT_EQ(muzzleA->RootTransform(), other);
    EXPECT_EQ(muzzleB->RootTransform(), other);
    EXPECT_EQ(announced, (std::vector<engine::Node*>{mech, other}));
}

TEST(ModuleMountTemplates, DefaultTemplatesAreCopiedAndTypedMountsRefuseOthers) {
    // Combat types are registered before the harness loads templates and assets that use them.
    registerCombatTypes();
    engine::testing::Harness h;
    h.runtime().activate(std::make_unique<engine::Scene>("T"));
    std::string error;
    const engine::TemplateRef gun{h.content().findTemplate("combat/gun_module", error)};
    const engine::TemplateRef shield{h.content().findTemplate("combat/shield_module", error)};
    ASSERT_TRUE(gun && shield) << error;
    // The cast gives null for an asset of another kind, which the assertion below catches before
    // the pointer goes into the list of allowed types.
    auto* gunType = dynamic_cast<ModuleType*>(h.content().findAsset("module_types/gun", nullptr, error));
    ASSERT_NE(gunType, nullptr) << error;

    engine::Node* openNode = h.runtime().activeScene()->createRoot("Open");
    auto* open = openNode->addComponent<ModuleMount>();
    open->defaultModuleTemplates = {shield, {}, gun};  // empty entries are skipped
    engine::Node* typedNode = h.runtime().activeScene()->createRoot("Typed");
    auto* typed = typedNode->addComponent<ModuleMount>();
    typed->specifyMountableTypes = true;
    typed->mountableTypes = {gunType};
    typed->defaultModuleTemplates = {shield, gun};
    // Capturing begins before the step because the templates are copied, and refused, when the
    // mounts start.
    engine::log::Capture capture;
    h.step();

    // Three entries give two candidates: the empty one takes no index, so the shield is 0 and
    // mounted while the gun is 1 and parked under the mount.
    ASSERT_EQ(open->MountableModules().size(), 2u);
    EXPECT_EQ(open->Module()->Label(), "Test Shield");
    EXPECT_EQ(open->MountableModules()[0].moduleTemplate, shield);
    const Module* parked = open->MountableModules()[1].createdModule.get();
    EXPECT_EQ(parked->node()->parent(), openNode);
    EXPECT_FALSE(parked->node()->activeSelf());

    EXPECT_EQ(
        capture.count(engine::log::Level::Warn,
                      "Skipping loading of default module template as it is an incompatible type for this "
                      "module mount."),
        1);
    // The type is checked on the template before anything is copied, so the gun becomes the first
    // candidate and is mounted.
    ASSERT_EQ(typed->MountableModules().size(), 1u);
    EXPECT_EQ(typed->Module()->Label(), "Test Gun");
    EXPECT_EQ(typedNode->childCount(), 1u);  // the refused template was never copied
}

}  // namespace
}  // namespace Halden::Skirmish::testing
