// The handle table outlives every object: one held by a static that is destroyed after the
// table's own first use (a library or harness that outlives the game) still dies cleanly.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Object.h"

namespace engine {
namespace {

constexpr int kDiedCleanly = 42;
constexpr int kWrongCount = 43;

struct Probe : Object {};

// Registered for destruction when this file's statics are set up, before any object exists, so
// at exit it runs after everything made at run time, the handle table included.
struct LateOwner {
    std::unique_ptr<Object> object;
    ~LateOwner() {
        if (!object) return;
        const ObjectId id = object->id();
        const std::uint32_t live = Object::liveCount();
        object.reset();
        _exit(Object::liveCount() + 1 == live && Object::resolve(id) == nullptr ? kDiedCleanly : kWrongCount);
    }
};
LateOwner lateOwner;

TEST(ObjectLifetime, AnObjectDestroyedAfterStaticDestructionFindsItsHandleTable) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Probe first;  // the table is made here, at run time
        lateOwner.object = std::make_unique<Probe>();
        std::exit(0);  // runs static destructors: the table's (if it had one), then lateOwner's
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kDiedCleanly)
        << "the object's destructor did not find the handle table intact (use after free?)";
}

}  // namespace
}  // namespace engine
