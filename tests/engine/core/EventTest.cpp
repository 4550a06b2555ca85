/*
 * Checks how Event<int> orders, matches, drops and guards its listeners while a live Runtime owns
 * the components they point to. Listeners append short strings to one shared log, and most tests
 * raise the event with ev.invoke and compare that log with the exact calls expected. Two routes
 * lead into the event: listeners added from code with add or connect, and persistent bindings
 * built by bindingTo.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Listeners dereference this without a check, so SetUp has to point it at the current fixture's
// log before anything is raised.
std::vector<std::string>* g_log = nullptr;

struct Listener : Component {
    std::string name;
    void hit(int v) { g_log->push_back(name + ":" + std::to_string(v)); }
    void other(int v) { g_log->push_back(name + "-other:" + std::to_string(v)); }
};

void freeListener(int v) {
    g_log->push_back("free:" + std::to_string(v));
}

// Members are destroyed in reverse order: the event goes first, then the runtime, and the log
// last. The scene reference is taken from rt, so rt has to be declared before it.
struct EventTest : ::testing::Test {
    std::vector<std::string> log;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("E"));
    Event<int> ev;
    void SetUp() override { g_log = &log; }
    // The root gets the same name as the label, which is why the error text for label "b" can be
    // expected to contain the path /b.
    Listener* make(const char* name) {
        auto* l = scene.createRoot(name)->addComponent<Listener>();
        l->name = name;
        return l;
    }
};

TEST_F(EventTest, OrderDuplicatesAndRemovalByIdentity) {
    Listener* a = make("a");
    Listener* b = make("b");
    ev.add(a, &Listener::hit);
    ev.add(b, &Listener::hit);
    ev.add(a, &Listener::hit);  // twice: runs twice
    // Same object but another method, so it counts as a separate listener and removing hit leaves
    // it alone.
    ev.add(a, &Listener::other);
    ev.add(&freeListener);
    ev.invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a-other:1", "free:1"}));

    log.clear();
    EXPECT_TRUE(ev.remove(a, &Listener::hit));  // removes one of the two
    EXPECT_TRUE(ev.remove(&freeListener));
    EXPECT_FALSE(ev.remove(b, &Listener::other));  // never added
    ev.invoke(2);
    // a still runs ahead of b, so the removal took the later of the two duplicates and kept the
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "a-other:2"}));
}

/// A content binding that calls Listener::hit with the event's argument.
PersistentCall bindingTo(Listener& target) {
    PersistentCall call;
    // The target is kept as an id rather than a pointer, so the binding itself never dangles when
    // the component dies.
    call.target = target.id();
    // args[0] points to the event's int. The factor of 10 tells bindings from code listeners in
    // the log: raising 3 gives "b:30" here and "b:3" through add.
    call.call = [](Object& o, const void*, const void* const* args) {
        static_cast<Listener&>(o).hit(*static_cast<const int*>(args[0]) * 10);
    };
    return call;
}

TEST_F(EventTest, DeadTargetsAreSkippedAndDroppedOnTheNextRaise) {
    Listener* a = make("a");
    Listener* b = make("b");
    ev.add(a, &Listener::hit);
    ev.add(b, &Listener::hit);
    // The second argument ties this lambda to a, so it falls silent with a although it never
    // touches that component.
    ev.connect([&](int v) { log.push_back("owned:" + std::to_string(v)); }, a->id());
    ev.addPersistent(bindingTo(*a));
    ev.addPersistent(bindingTo(*b));
    EXPECT_EQ(ev.listenerCount(), 5u);
    a->node()->destroy();
    // destroy() only marks the node; this frame carries it out, so a is really dead at the raise.
    rt.frame(0.016f);
    ev.invoke(3);
    // Bindings run before code listeners, even though they were added last.
    EXPECT_EQ(log, (std::vector<std::string>{"b:30", "b:3"}));
    EXPECT_EQ(ev.listenerCount(), 2u);  // none of a's kept
    EXPECT_EQ(ev.persistentCalls().size(), 1u);
}

TEST_F(EventTest, MemberListenersAreMatchedByObjectIdentityNotAddress) {
    // Two objects at the same address, one after the other: the second is not the first.
    alignas(Listener) unsigned char storage[sizeof(Listener)];
    auto* first = new (storage) Listener;
    first->name = "first";
    ev.add(first, &Listener::hit);
    first->~Listener();
    auto* second = new (storage) Listener;
    second->name = "second";
    // Address and method both match the stored listener, yet nothing is removed because the object
    // behind it is a different one.
    EXPECT_FALSE(ev.remove(second, &Listener::hit));
    ev.invoke(1);
    EXPECT_TRUE(log.empty());  // the first one's listener is dead, not the second's
    EXPECT_EQ(ev.listenerCount(), 0u);
    // Placement new into a raw buffer means no destructor runs by itself.
    second->~Listener();
}

TEST_F(EventTest, MemberListenersHandBackAConnection) {
    Listener* a = make("a");
    {
        ScopedConnection scoped = ev.add(a, &Listener::hit);
        ev.invoke(1);
    }
    ev.invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Listener* b = make("b");
    ev.addPersistent([&] {
        PersistentCall call = bindingTo(*b);
        // Replaces only the function and keeps b as target, which lets the logged error name /b.
        // The lambda connected below has no owner, so its message carries no path.
        call.call = [](Object&, const void*, const void* const*) { throw std::runtime_error("bad binding"); };
        return call;
    }());
    ev.connect([](int) { throw std::runtime_error("bad listener"); });
    ev.add(b, &Listener::hit);
    log::Capture capture;
    ev.invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"b:4"}));
    EXPECT_EQ(capture.count(log::Level::Error, "event binding of a component on /b failed: bad binding"), 1);
    EXPECT_EQ(capture.count(log::Level::Error, "event listener failed: bad listener"), 1);
}

TEST_F(EventTest, ABindingReachesItsTargetOnlyAfterItsStart) {
    struct Starter : Listener {
        void onStart() override { g_log->push_back("started"); }
    };
    auto* target = scene.createRoot("T")->addComponent<Starter>();
    target->name = "t";
    ev.addPersistent(bindingTo(*target));
    ev.invoke(5);  // enabled this frame, not yet started
    // The raise itself runs the pending start first, then the binding with 5 * 10.
    EXPECT_EQ(log, (std::vector<std::string>{"started", "t:50"}));
    rt.frame(0.016f);
    EXPECT_EQ(log.size(), 2u);  // started once only
}

TEST_F(EventTest, ChangesDuringRaiseApplyAfterIt) {
    Listener* b = make("b");
    ev.connect([&](int v) {
        log.push_back("first:" + std::to_string(v));
        ev.add(b, &Listener::hit);       // runs from the next raise on
        ev.remove(b, &Listener::other);  // removed before its turn: does not run
    });
    ev.add(b, &Listener::other);
    ev.invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1"}));
    log.clear();
    // The listener adds hit again during this raise, but that second copy waits for the next one,
    // so "b:2" appears once.
    ev.invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:2", "b:2"}));
}

TEST_F(EventTest, ScopedConnectionsEndThemselvesAndSurviveTheEvent) {
    int calls = 0;
    {
        ScopedConnection c = ev.connect([&](int) { ++calls; });
        ev.invoke(0);
    }
    ev.invoke(0);
    EXPECT_EQ(calls, 1);

    // Declared outside the block so that it outlives the event it was connected to.
    Connection dangling;
    {
        Event<int> shortLived;
        dangling = shortLived.connect([](int) {});
        EXPECT_TRUE(dangling.connected());
    }
    EXPECT_FALSE(dangling.connected());
    dangling.disconnect();  // safe after the event is gone
}

}  // namespace
}  // namespace engine
