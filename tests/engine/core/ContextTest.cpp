/*
 * Checks which runtime and which shared objects count as current when several exist at once.
 * Witness notes the current runtime from inside its hooks, so the tests can compare what holds
 * during a frame or a teardown with what holds outside. Services are looked up per runtime, and an
 * ambient object is dropped when that same object is destroyed. The last test covers focus and
 * pause calls, which are delivered on a change of state.
 */
#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

struct Clock : Service {
    int frames = 0;
    void beginFrame(Runtime&) override { ++frames; }
};
struct Radio : Service {};

/// Notes which runtime is current while its hooks run.
struct Witness : Component {
    // Must be set before the first update or destroy, as both hooks write through it unchecked.
    std::vector<Runtime*>* seen = nullptr;
    void update() override { seen->push_back(Runtime::current()); }
    void onDestroy() override { seen->push_back(Runtime::current()); }
};

class TwoRuntimes : public ::testing::TestWithParam<bool> {};

TEST_P(TwoRuntimes, EachResolvesItsOwnServicesAndEitherMayGoFirst) {
    const bool olderGoesFirst = GetParam();
    // Declared before the runtimes so that it outlives them: Witness still writes here while its
    // runtime is being torn down.
    std::vector<Runtime*> seen;
    auto older = std::make_unique<Runtime>();
    Clock* olderClock = older->addService(std::make_unique<Clock>());
    older->activate(std::make_unique<Scene>("A")).createRoot("W")->addComponent<Witness>()->seen = &seen;
    auto newer = std::make_unique<Runtime>();
    Clock* newerClock = newer->addService(std::make_unique<Clock>());
    newer->addService(std::make_unique<Radio>());

    EXPECT_EQ(Runtime::current(), newer.get());  // the most recent one outside any frame
    EXPECT_EQ(older->service<Clock>(), olderClock);
    EXPECT_EQ(newer->service<Clock>(), newerClock);
    EXPECT_EQ(older->service<Radio>(), nullptr);
    EXPECT_NE(newer->service<Radio>(), nullptr);
    EXPECT_EQ(newer->service<Radio>(), newer->service<Radio>());

    // The newer runtime is current outside, so the older one has to take over for the frame. Its
    // Clock advances to 1 while the other stays at 0.
    older->frame(0.01f);  // inside its frame the older one is current
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], older.get());
    EXPECT_EQ(olderClock->frames, 1);
    EXPECT_EQ(newerClock->frames, 0);

    Runtime* survivor = nullptr;
    if (olderGoesFirst) {
        Runtime* going = older.get();
        older.reset();
        // going is compared as an address alone, since the runtime it pointed to is already
        // destroyed.
        EXPECT_EQ(seen.back(), going);  // its teardown hooks ran inside it
        survivor = newer.get();
    } else {
        newer.reset();
        survivor = older.get();
    }
    // Holds for both orders: destroying the older runtime leaves the newer one current, and
    // destroying the newer one falls back to the older.
    EXPECT_EQ(Runtime::current(), survivor);
    // One of the two pointers is already empty and its reset does nothing, so both orders share
    // these lines and end with no runtime.
    older.reset();
    newer.reset();
    EXPECT_EQ(Runtime::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TwoRuntimes, ::testing::Values(true, false));

TEST(Context, AmbientObjectsAreForgottenOnlyByTheirOwnDestructor) {
    struct Library {
        // Passes its own address, so an object that was not the registered one changes nothing
        // when it dies.
        ~Library() { Context::forgetAmbient(this); }
    };
    auto first = std::make_unique<Library>();
    auto second = std::make_unique<Library>();
    Context::setAmbient(first.get());
    second.reset();  // not the registered one: no change
    EXPECT_EQ(Context::ambient<Library>(), first.get());
    first.reset();
    EXPECT_EQ(Context::ambient<Library>(), nullptr);
}

/// Records application focus and pause calls.
struct AppListener : testing::Recorder {
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
};

TEST(ApplicationHooks, ReachEveryActiveEnabledComponentOncePerChange) {
    testing::Journal journal;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("App"));
    auto add = [&](Node& n, const char* label) {
        auto r = std::make_unique<AppListener>();
        // Journal and label are filled in before attach, so that any hook run by attaching already
        // finds them set.
        r->journal = &journal;
        r->label = label;
        return static_cast<AppListener*>(n.attach(std::move(r)));
    };
    add(*scene.createRoot("On"), "on");
    Node* hidden = scene.createRoot("Hidden");
    add(*hidden, "hidden");
    hidden->setActive(false);
    add(*scene.createRoot("Off"), "off")->setEnabled(false);
    Node* kept = scene.createRoot("Kept");
    add(*kept, "kept");
    // Kept must go on receiving the calls although it is now held across scene loads.
    rt.keepAcrossLoads(*kept);
    // Drops what the setup itself recorded, leaving just the calls made below.
    journal.clear();

    // A new runtime counts as focused and not paused, so this first call is already a change and
    // delivers a blur.
    rt.setApplicationFocus(false);
    rt.setApplicationFocus(false);  // no change: nothing delivered
    rt.setApplicationPaused(true);
    rt.setApplicationPaused(false);
    rt.setApplicationFocus(true);
    // Hidden has an inactive node and Off a disabled component, so neither label appears. Four
    // real changes times two listeners give eight entries.
    EXPECT_EQ(journal, (testing::Journal{"on.blur", "kept.blur", "on.pause", "kept.pause", "on.resume",
                                         "kept.resume", "on.focus", "kept.focus"}));
    EXPECT_TRUE(rt.applicationFocused());
    EXPECT_FALSE(rt.applicationPaused());
}

}  // namespace
}  // namespace engine
