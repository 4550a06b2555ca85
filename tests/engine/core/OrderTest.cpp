#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using testing::Journal;

/// A recorder of a type with its own execution order.
template <int Order>
struct Ordered : testing::Recorder {
    int executionOrder() const override { return Order; }
};

template <class T>
T* addAs(Node& n, Journal& journal, std::string label) {
    auto r = std::make_unique<T>();
    r->journal = &journal;
    r->label = std::move(label);
    return static_cast<T*>(n.attach(std::move(r)));
}

Journal only(const Journal& j, const std::string& hook) {
    Journal out;
    for (const auto& e : j) {
        if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0)
            out.push_back(e);
    }
    return out;
}

struct OrderTest : ::testing::Test {
    Journal journal;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("O"));
};

TEST_F(OrderTest, StepHooksAndStartsFollowOrderThenFirstEnabling) {
    // Added in an order that differs from the execution order on purpose.
    addAs<Ordered<100>>(*scene.createRoot("Camera"), journal, "camera");
    addAs<Ordered<0>>(*scene.createRoot("First"), journal, "first");
    addAs<Ordered<-50>>(*scene.createRoot("Motor"), journal, "motor");
    auto* second = addAs<Ordered<0>>(*scene.createRoot("Second"), journal, "second");
    addAs<Ordered<0>>(*scene.createRoot("Third"), journal, "third");
    const Journal expected{"motor", "first", "second", "third", "camera"};
    auto labels = [](const Journal& j) {
        Journal out;
        for (const auto& e : j)
            out.push_back(e.substr(0, e.find('.')));
        return out;
    };

    rt.frame(0.02f);  // one fixed step
    EXPECT_EQ(labels(only(journal, ".start")), expected);
    EXPECT_EQ(labels(only(journal, ".physics")), expected);
    EXPECT_EQ(labels(only(journal, ".update")), expected);
    EXPECT_EQ(labels(only(journal, ".after")), expected);

    // Re-enabling (the component, or its node) keeps its place among equal orders.
    second->setEnabled(false);
    second->setEnabled(true);
    second->node()->setActive(false);
    second->node()->setActive(true);
    journal.clear();
    rt.frame(0.02f);
    EXPECT_EQ(labels(only(journal, ".update")), expected);
    EXPECT_EQ(labels(only(journal, ".physics")), expected);
}

/// Enables `target` from its first physics step.
struct StepEnabler : Component {
    Component* target = nullptr;
    void physicsStep() override {
        if (target && !target->enabled()) target->setEnabled(true);
    }
};

TEST_F(OrderTest, ComponentEnabledInAFixedStepStartsBeforeTheNextStepOfTheFrame) {
    Node* n = scene.createRoot("N");
    testing::Recorder* late = testing::addRecorder(*n, journal, "late");
    late->setEnabled(false);
    n->addComponent<StepEnabler>()->target = late;
    rt.frame(0.0f);  // the enabler starts
    journal.clear();

    rt.frame(0.04f);  // two fixed steps
    EXPECT_EQ(journal, (Journal{"late.enable", "late.start", "late.physics", "late.update", "late.after"}));
}

/// Starts a delayed call and a wait from its first fixed step.
struct StepTimer : Component {
    double calledAt = -1.0, resumedAt = -1.0;
    bool armed = false;
    void physicsStep() override {
        if (armed) return;
        armed = true;
        callLater(0.05f, [this] { calledAt = Time::time(); });
        (void)startSequence(waiter());
    }
    Sequence waiter() {
        co_await wait(0.05f);
        resumedAt = Time::time();
    }
};

TEST_F(OrderTest, CallsAndWaitsStartedInAFixedStepUseTheStepsClock) {
    auto* t = scene.createRoot("T")->addComponent<StepTimer>();
    rt.frame(0.0f);
    // One long frame of eight fixed steps: the first step runs at fixed time 0.02 while the
    // frame's time is already 0.16. Both are due at 0.07 on the step's clock, so they come due
    // within this frame's tick, not 0.05 s after its end.
    rt.frame(0.16f);
    EXPECT_DOUBLE_EQ(t->calledAt, rt.time().time);
    rt.frame(0.01f);
    EXPECT_GT(t->resumedAt, 0.0);
    EXPECT_LT(t->resumedAt, 0.16 + 0.05);
}

}  // namespace
}  // namespace engine
