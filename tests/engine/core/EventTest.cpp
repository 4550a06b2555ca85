#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::vector<std::string>* g_log = nullptr;

struct Listener : Component {
    std::string name;
    void hit(int v) { g_log->push_back(name + ":" + std::to_string(v)); }
    void other(int v) { g_log->push_back(name + "-other:" + std::to_string(v)); }
};

void freeListener(int v) {
    g_log->push_back("free:" + std::to_string(v));
}

struct EventTest : ::testing::Test {
    std::vector<std::string> log;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("E"));
    Event<int> ev;
    void SetUp() override { g_log = &log; }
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
    ev.add(a, &Listener::other);
    ev.add(&freeListener);
    ev.invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a-other:1", "free:1"}));

    log.clear();
    EXPECT_TRUE(ev.remove(a, &Listener::hit));  // removes one of the two
    EXPECT_TRUE(ev.remove(&freeListener));
    EXPECT_FALSE(ev.remove(b, &Listener::other));  // never added
    ev.invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "a-other:2"}));
}

TEST_F(EventTest, DeadTargetsAreSkipped) {
    Listener* a = make("a");
    Listener* b = make("b");
    ev.add(a, &Listener::hit);
    ev.add(b, &Listener::hit);
    a->node()->destroy();
    rt.frame(0.016f);
    ev.invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:3"}));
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
