#include <gtest/gtest.h>

#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

using Journal = std::vector<std::string>;

class ModuleManagerTest : public CombatFixture {};

// A mech with a built-in module and a mount holding two candidates; the manager starts in the
// same frame as the mount, before it (it sits higher up).
TEST_F(ModuleManagerTest, ModulesMountedAtStartAreReportedOnce) {
    struct Case {
        bool loadUnmountedModules;
        Journal expected;
    };
    const Case cases[] = {
        {false, {"manager+Gun"}},
        {true, {"manager+Gun", "manager+Core"}},
    };
    for (const Case& c : cases) {
        journal_.clear();
        engine::Node* mech = root("Mech");
        auto* manager = mech->addComponent<RecordingManager>();
        manager->journal = &journal_;
        manager->loadUnmountedModules = c.loadUnmountedModules;
        makeModule("Core", mech);
        auto* mount = mech->createChild("Mount")->addComponent<ModuleMount>();
        makeModule("Gun", mount->node());
        makeModule("Shield", mount->node());
        frame();
        EXPECT_EQ(journal_, c.expected) << "loadUnmountedModules " << c.loadUnmountedModules;

        // Later swaps are heard too, and a module remounted is reported again.
        journal_.clear();
        mount->Cycle(true);
        mount->Cycle(true);
        EXPECT_EQ(journal_, (Journal{"manager-Gun", "manager+Shield", "manager-Shield", "manager+Gun"}));
        mech->destroy();
        runtime_.flushDestroys();
    }
}

}  // namespace
}  // namespace Halden::Skirmish::testing
