#pragma once
// A behaviour attached to one node. Game classes derive from it and override the hooks.
//
// Lifecycle, in order (see DESIGN.md, "Hooks and the frame"):
//   reset()        on a new component, before content values are applied
//   onCreate()     once, the first time its node is active in a live scene
//   onEnable()     each time it becomes enabled and active in the scene
//   onStart()      once, before its first frame step; a component enabled during a frame starts
//                  at the next phase boundary, after the code that enabled it has returned
//   physicsStep()  every fixed step; update() every frame; afterUpdate() after every frame
//   onDisable()    each time it stops being enabled and active
//   onDestroy()    when destroyed (only if onCreate ran)
// Destroy is deferred to the end of the frame.

#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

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

    /// Deferred destroy of this component (end of frame, or after `delay` seconds of scaled time).
    void destroy(float delay = 0.0f);

    // Hooks.
    virtual void reset() {}
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void physicsStep() {}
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

    // Sequences and delayed calls, owned by this component and run on the scheduler.
    /// Starts a sequence: it runs at once up to its first wait. Returns a handle for stopSequence.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    /// Calls `fn` once after `delay` seconds of scaled time.
    TimerId callLater(float delay, std::function<void()> fn);
    /// Calls `fn` after `firstDelay`, then every `interval` seconds of scaled time.
    TimerId callRepeating(float firstDelay, float interval, std::function<void()> fn);
    void cancelCall(TimerId id);
    void cancelAllCalls();

private:
    friend class Node;
    friend class Runtime;

    /// Ends this component's life: its sequences and calls stop, the disable hook runs if the
    /// enable hook had, then the destroy hook (only if it was created). Runs once.
    void runDestroyHooks();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  ///< onEnable ran and onDisable has not
    bool started_ = false;
    bool destroyed_ = false;
    int liveIndex_ = -1;  ///< slot in the runtime's frame list, -1 when not listed
    bool pendingStart_ = false;
};

}  // namespace engine
