#pragma once
// A behaviour attached to one node. Game classes derive from it and override the hooks.
//
// Lifecycle, in order (docs/architecture.md, "Hooks"):
//   reset()        once, by whoever builds the component: Node::addComponent after the component
//                  sits on its node (and the node in its tree); a content build after every
//                  component listed on the node exists. Never from the constructor.
//   onReady()      once, after the whole subtree its build or copy made exists and every component
//                  in it had its reset, children before parents, so a parent sees ready children.
//                  A component added outside a build is readied before its start (Node.h, readyTree)
//   onCreate()     once, the first time its node is active in a live scene
//   onEnable()     each time it becomes enabled and active in the scene
//   onStart()      once, before its first step hook and before any contact or binding call; a
//                  component enabled during a frame starts at the next phase boundary (before the
//                  next fixed step, or before update), after the code that enabled it returned
//   physicsStep()  every fixed step, before the world steps
//   afterPhysicsStep()  every fixed step, after the world stepped and delivered its contacts
//   update()       every frame; afterUpdate() after every frame's update and delayed calls
//   onDisable()    each time it stops being enabled and active
//   onDestroy()    when destroyed (only if onCreate ran)
// Destroy is deferred to the end of the frame. A destroyed subtree runs its hooks children
// first: every component of a child node gets onDisable and onDestroy before any component of
// its parent, so a child may still read its parent while it goes.
//
// Order: step hooks and starts run by executionOrder() (lower first, default 0); equal orders
// run in the order the components were first enabled, which re-enabling never changes.
//
// Every hook runs through one guard: an exception escaping it is logged with the node path and
// the hook's name, and the frame goes on.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/StepHooks.h"

namespace engine {

class Node;
class Runtime;
struct Collision;
class Collider;

using TimerId = std::uint64_t;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node* node() const { return node_; }
    Runtime* runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, and its node active in a live scene.
    bool isActiveAndEnabled() const;
    bool created() const { return created_; }
    bool started() const { return started_; }
    /// onReady ran (or is running).
    bool ready() const { return ready_; }

    /// Deferred destroy of this component (end of frame, or after `delay` seconds of scaled time).
    void destroy(float delay = 0.0f);

    /// Where this type's step hooks and starts run among the others: lower first, default 0.
    /// Motors that others read use negative orders; cameras, followers and HUD logic that must
    /// see everything else's result use large positive ones. Read once, when first enabled.
    virtual int executionOrder() const { return 0; }

    // Hooks.
    virtual void reset() {}
    virtual void onReady() {}
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void physicsStep() {}
    virtual void afterPhysicsStep() {}
    virtual void update() {}
    virtual void afterUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    /// The application window gained (true) or lost (false) the input focus.
    virtual void onApplicationFocus(bool /*focused*/) {}
    /// The application was paused (minimised, hidden, sent to the background) or resumed.
    virtual void onApplicationPause(bool /*paused*/) {}

    /// Starts this component now when it is enabled and waiting for its start.
    void prepareForCall() override;
    /// Runs reset() through the hook guard, as every builder must (Node::attach, content builds
    /// and copies, which hold resets back until the whole tree exists). False when it threw.
    bool runReset() noexcept;
    /// Runs onReady() once, through the hook guard. False when it threw or had run before.
    bool runReady() noexcept;

    // Sequences and delayed calls, owned by this component and run on the scheduler.
    /// Starts a sequence: it runs at once up to its first wait. Returns a handle for stopSequence.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    /// Calls `fn` once after `delay` seconds of scaled time (from a fixed step: of fixed time).
    TimerId callLater(float delay, std::function<void()> fn);
    /// Calls `fn` after `firstDelay`, then every `interval` seconds of scaled time.
    TimerId callRepeating(float firstDelay, float interval, std::function<void()> fn);
    void cancelCall(TimerId id);
    void cancelAllCalls();

private:
    friend class Node;
    friend class Runtime;
    friend class StepList;

    /// Where a step list keeps this component.
    enum class Listing : std::uint8_t { None, Joining, Listed };
    struct StepSlot {
        Listing listing = Listing::None;
        int index = -1;  ///< slot in the list's part named by listing
    };

    /// Ends this component's life: its sequences and calls stop, the disable hook runs if the
    /// enable hook had, then the destroy hook (only if it was created). Runs once.
    void runDestroyHooks();
    /// Runs onCreate (once) and onEnable (when due) on an active node.
    void activate();
    /// Runs onDisable when onEnable ran.
    void deactivate();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  ///< onEnable ran and onDisable has not
    bool started_ = false;
    bool ready_ = false;
    bool destroyed_ = false;
    bool pendingStart_ = false;
    bool listed_ = false;        ///< started, enabled and in the step lists of its hooks
    StepHookSet stepHooks_ = 0;  ///< the step hooks its class overrides, read when first enabled
    std::array<StepSlot, kStepHookCount> stepSlots_{};
    int order_ = 0;                ///< executionOrder(), read when first enabled
    std::uint64_t enableSeq_ = 0;  ///< when it was first enabled: breaks ties among equal orders
};

}  // namespace engine
