/*
 * Tests which components the runtime calls for the four step hooks, and in what order. A component
 * made by addComponent is called just for the hooks its class overrides, while a finished object
 * passed to attach is called for all four. Within one hook a lower execution order goes first, and
 * equal orders follow the first enabling. The tests run frames, then compare a shared journal or
 * the measured call counts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/core/HookTimes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using testing::Journal;

// Each constant is a set holding one hook, so sets can be joined with | and tested with &.
constexpr StepHookSet kPhysics = stepHookBit(StepHook::PhysicsStep);
constexpr StepHookSet kAfterPhysics = stepHookBit(StepHook::AfterPhysicsStep);
constexpr StepHookSet kUpdate = stepHookBit(StepHook::Update);
constexpr StepHookSet kAfter = stepHookBit(StepHook::AfterUpdate);

struct NoStepHooks : Component {
    void onStart() override {}
};
struct UpdateOnly : Component {
    void update() override {}
};
struct UpdateAndAfter : UpdateOnly {
    void afterUpdate() override {}
};
// Declared with class, so the override is private and cannot be named from outside.
class HiddenPhysics : public Component {
    void physicsStep() override {}
};
struct AfterPhysicsOnly : Component {
    void afterPhysicsStep() override {}
};

TEST(StepHooksTest, ClassesCountTheHooksTheyOrTheirBasesOverride) {
    EXPECT_EQ(stepHooksOverriddenBy<Component>(), 0);
    EXPECT_EQ(stepHooksOverriddenBy<NoStepHooks>(), 0);
    EXPECT_EQ(stepHooksOverriddenBy<UpdateOnly>(), kUpdate);
    EXPECT_EQ(stepHooksOverriddenBy<UpdateAndAfter>(), kUpdate | kAfter);
    EXPECT_EQ(stepHooksOverriddenBy<AfterPhysicsOnly>(), kAfterPhysics);
    // A hook out of reach cannot be told apart from Component's, so it is taken as overridden.
    EXPECT_EQ(stepHooksOverriddenBy<HiddenPhysics>() & kPhysics, kPhysics);
    EXPECT_EQ(stepHooksOverriddenBy<testing::Recorder>(), kPhysics | kUpdate | kAfter);
}

/// A recorder of the hooks a class of its own overrides, with its own execution order.
template <int Order, StepHookSet Hooks>
struct Partial : Component {
    Journal* journal = nullptr;
    std::string label;
    int executionOrder() const override { return Order; }
    void physicsStep() override { note(kPhysics, "physics"); }
    void afterPhysicsStep() override { note(kAfterPhysics, "afterPhysics"); }
    void update() override { note(kUpdate, "update"); }
    void afterUpdate() override { note(kAfter, "after"); }
    // All four hooks are overridden whatever Hooks says; Hooks only picks which of them write an
    // entry. With kUpdate | kAfter, a physicsStep call finds Hooks & kPhysics to be zero and
    // writes nothing.
    void note(StepHookSet hook, const char* name) {
        if ((Hooks & hook) && journal) journal->push_back(label + "." + name);
    }
};

// Types are compared by value, not by the address of their type_info. A type without an entry
// gives 0, so a class that was never called reads the same as one with a zero count.
std::uint64_t callsOf(const HookTimes& times, const std::type_info& type, StepHook hook) {
    for (const HookTimes::Entry& e : times.entries()) {
        if (*e.type == type) return e.calls[static_cast<std::size_t>(hook)];
    }
    return 0;
}

TEST(StepHooksTest, OnlyClassesThatOverrideAHookAreCalledForIt) {
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("S"));
    HookTimes times;
    rt.measureHooks(&times);
    Node* n = scene.createRoot("N");
    n->addComponent<NoStepHooks>();
    n->addComponent<UpdateAndAfter>();
    n->addComponent<AfterPhysicsOnly>();
    // Attached without its class being declared: every hook is called, as the class may override it.
    n->attach(std::make_unique<UpdateOnly>());
    rt.frame(0.02f);  // one fixed step

    struct Case {
        const std::type_info& type;
        std::uint64_t physics, afterPhysics, update, after;
    };
    const Case cases[] = {
        {typeid(NoStepHooks), 0, 0, 0, 0},
        {typeid(UpdateAndAfter), 0, 0, 1, 1},
        {typeid(AfterPhysicsOnly), 0, 1, 0, 0},
        {typeid(UpdateOnly), 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.name());
        EXPECT_EQ(callsOf(times, c.type, StepHook::PhysicsStep), c.physics);
        EXPECT_EQ(callsOf(times, c.type, StepHook::AfterPhysicsStep), c.afterPhysics);
        EXPECT_EQ(callsOf(times, c.type, StepHook::Update), c.update);
        EXPECT_EQ(callsOf(times, c.type, StepHook::AfterUpdate), c.after);
    }
    // The component without step hooks is in no hook's calls but still counts as live.
    EXPECT_EQ(rt.liveComponentCount(), 4u);
    // times is declared after rt and so is destroyed before it; the runtime must let go of the
    // pointer first.
    rt.measureHooks(nullptr);
}

/// Disables `target` from its update.
struct UpdateDisabler : Component {
    Component* target = nullptr;
    void update() override {
        if (target) target->setEnabled(false);
    }
};

TEST(StepHooksTest, EachHookKeepsOrderAndFirstEnablingAcrossClassesAndReEnabling) {
    Journal journal;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("S"));
    // The tag is an empty value that carries the component type, so the lambda can deduce T from
    // an ordinary argument.
    auto add = [&](auto tag, const char* label) {
        using T = typename decltype(tag)::type;
        T* c = scene.createRoot(label)->addComponent<T>();
        c->journal = &journal;
        c->label = label;
        return c;
    };
    // Added first but called last, since its order is 10. The motor, added fourth, goes first with
    // -5, and a, b and c share order 0 and keep the order they were added in.
    add(std::type_identity<Partial<10, kAfter>>{}, "late");
    auto* a = add(std::type_identity<Partial<0, kUpdate | kAfter>>{}, "a");
    add(std::type_identity<Partial<0, kPhysics | kUpdate>>{}, "b");
    add(std::type_identity<Partial<-5, kAllStepHooks>>{}, "motor");
    add(std::type_identity<Partial<0, kPhysics | kAfter>>{}, "c");
    rt.frame(0.02f);

    // Re-enabling keeps each one's place among equal orders in every list it is in.
    a->setEnabled(false);
    a->setEnabled(true);
    journal.clear();
    rt.frame(0.02f);
    // One hook runs for all its components before the next hook begins. Here a has no physics
    // entry, b has no after entry, and only the motor records afterPhysics.
    const Journal expected{"motor.physics", "b.physics", "c.physics", "motor.afterPhysics",
                           "motor.update",  "a.update",  "b.update",  "motor.after",
                           "a.after",       "c.after",   "late.after"};
    EXPECT_EQ(journal, expected);

    // One disabled by an update hook misses that frame's afterUpdate, and its list closes the hole.
    auto* disabler = scene.createRoot("D")->addComponent<UpdateDisabler>();
    rt.frame(0.02f);
    disabler->target = a;
    journal.clear();
    rt.frame(0.02f);
    // The disabler's update comes after a's, so a.update is still there and only a.after is
    // missing.
    const Journal withoutA{"motor.physics", "b.physics", "c.physics", "motor.afterPhysics",
                           "motor.update",  "a.update",  "b.update",  "motor.after",
                           "c.after",       "late.after"};
    EXPECT_EQ(journal, withoutA);
    // Cleared before a is enabled again, or the disabler would switch it off in the next update
    // and a.after would be missing once more.
    disabler->target = nullptr;
    a->setEnabled(true);
    journal.clear();
    rt.frame(0.02f);
    // Even after a whole hook pass without it, a is back ahead of b.
    EXPECT_EQ(journal, expected);
}

/// Notes each world step and, as a contact hook may, disables a component during one.
struct RecordingWorld : Service {
    Journal* journal = nullptr;
    Component* disableInStep = nullptr;
    void fixedStep(Runtime&, float) override {
        journal->push_back("world");
        // The pointer is cleared as it is read, so the component is disabled in one step only and
        // later steps leave it alone.
        if (disableInStep) std::exchange(disableInStep, nullptr)->setEnabled(false);
    }
};

struct ThrowsAfterPhysics : Component {
    void afterPhysicsStep() override { throw std::runtime_error("boom"); }
};

TEST(StepHooksTest, AfterPhysicsStepRunsAfterEachWorldStepInOrderForLiveComponentsOnly) {
    Journal journal;
    log::Capture capture;
    Runtime rt;
    auto* world = rt.addService(std::make_unique<RecordingWorld>());
    world->journal = &journal;
    Scene& scene = rt.activate(std::make_unique<Scene>("S"));
    auto add = [&](auto tag, const char* label) {
        using T = typename decltype(tag)::type;
        T* c = scene.createRoot(label)->addComponent<T>();
        c->journal = &journal;
        c->label = label;
        return c;
    };
    using Listener = Partial<0, kAfterPhysics>;
    add(std::type_identity<Partial<10, kAfterPhysics>>{}, "late");
    add(std::type_identity<Partial<0, kPhysics | kAfterPhysics>>{}, "a");
    scene.createRoot("Bad")->addComponent<ThrowsAfterPhysics>();
    add(std::type_identity<Listener>{}, "b");
    add(std::type_identity<Partial<-5, kAfterPhysics>>{}, "motor");
    // This one is off by its own flag and the next through its node; neither may show up in the
    // journal.
    add(std::type_identity<Listener>{}, "off")->setEnabled(false);
    add(std::type_identity<Listener>{}, "asleep")->node()->setActive(false);
    // Still enabled when the frame begins, but the first world step disables it. It must miss the
    // afterPhysicsStep of that very step, not just the later ones.
    world->disableInStep = add(std::type_identity<Listener>{}, "gone");

    rt.frame(0.04f);  // two fixed steps
    // Only a records physics, so its entry stands alone before the world's. The component on Bad
    // writes nothing, and its throw between a and b does not keep b and late from being called.
    const Journal step{"a.physics",      "world",          "motor.afterPhysics",
                       "a.afterPhysics", "b.afterPhysics", "late.afterPhysics"};
    Journal twoSteps = step;
    twoSteps.insert(twoSteps.end(), step.begin(), step.end());
    EXPECT_EQ(journal, twoSteps);
    // One error for each of the two steps: a component that threw is called again in the next
    // step.
    EXPECT_EQ(capture.count(log::Level::Error, "afterPhysicsStep of a component on /Bad failed: boom"), 2);

    // No fixed step, so no after-step call either, while time stands still.
    rt.time().timeScale = 0.0f;
    journal.clear();
    rt.frame(0.04f);
    // The world writes an entry whenever it steps, so an empty journal shows that it did not step
    // either.
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine
