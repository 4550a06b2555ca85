/*
 * Drives a component's lifecycle hooks and forwards its sequences, timers and destruction to the
 * runtime reached through its node. activate runs onCreate once and then onEnable, deactivate runs
 * the matching onDisable, and runDestroyHooks ends with onDestroy. The flags created_,
 * enabledCalled_ and destroyed_ record how far this has got, so a repeated call does not run a
 * hook out of turn. Without a runtime, nothing is scheduled.
 */
#include "engine/core/Component.h"

#include "engine/core/Hook.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
    if (Runtime* rt = runtime(); rt && listed_) rt->componentDestroyed(*this);
}

Runtime* Component::runtime() const {
    return node_ ? node_->runtime() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation or on an inactive node only the flag changes, and activate checks it later.
    if (!created_ || destroyed_ || !node_ || !node_->activeInHierarchy()) return;
    Runtime::Busy busy(runtime());
    if (enabled) {
        activate();
    } else {
        deactivate();
    }
}

void Component::activate() {
    if (destroyed_) return;
    if (!created_) {
        // Set before the hook so that an activate triggered from inside onCreate does not run it
        // again; a disabled component still gets onCreate.
        created_ = true;
        guardedCall(this, "onCreate", [this] { onCreate(); });
    }
    // The create hook may have switched the node off, or this component.
    if (!enabled_ || enabledCalled_ || destroyed_ || !node_->activeInHierarchy()) return;
    // Set before onEnable, so a hook that disables the component reaches deactivate and gets its
    // onDisable.
    enabledCalled_ = true;
    runtime()->componentEnabled(*this);
    guardedCall(this, "onEnable", [this] { onEnable(); });
}

void Component::deactivate() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    if (Runtime* rt = runtime()) rt->componentDisabled(*this);
    guardedCall(this, "onDisable", [this] { onDisable(); });
}

void Component::prepareForCall() {
    if (started_ || !pendingStart_) return;
    if (Runtime* rt = runtime()) rt->startNow(*this);
}

bool Component::runReset() noexcept {
    return guardedCall(this, "reset", [this] { reset(); });
}

bool Component::runReady() noexcept {
    if (ready_) return false;
    ready_ = true;
    return guardedCall(this, "onReady", [this] { onReady(); });
}

void Component::destroy(float delay) {
    if (Runtime* rt = runtime()) rt->destroy(*this, delay);
}

void Component::runDestroyHooks() {
    if (destroyed_) return;
    Runtime* rt = runtime();
    if (rt) {
        rt->scheduler().stopAllOf(id());
        rt->scheduler().cancelAllOf(id());
    }
    // Runs before destroyed_ is set, so onDisable comes before onDestroy and still sees the
    // component as not destroyed.
    deactivate();
    if (rt) rt->componentDestroyed(*this);
    destroyed_ = true;
    // A component that was never created gets no onDestroy.
    if (created_) guardedCall(this, "onDestroy", [this] { onDestroy(); });
}

SequenceId Component::startSequence(Sequence sequence) {
    Runtime* rt = runtime();
    if (!rt || !node_->activeInHierarchy()) {
        log::warn("Sequence couldn't be started because the node '{}' is inactive",
                  node_ ? node_->name() : "?");
        return 0;
    }
    return rt->scheduler().start(*this, std::move(sequence), rt->time());
}

void Component::stopSequence(SequenceId id) {
    if (Runtime* rt = runtime()) rt->scheduler().stop(id);
}

void Component::stopAllSequences() {
    if (Runtime* rt = runtime()) rt->scheduler().stopAllOf(id());
}

TimerId Component::callLater(float delay, std::function<void()> fn) {
    Runtime* rt = runtime();
    if (!rt) return 0;
    // The scheduler takes an absolute due time: at time 10 a delay of 0.5 gives 10.5.
    return rt->scheduler().schedule(*this, rt->time().now() + delay, 0.0f, false, std::move(fn));
}

TimerId Component::callRepeating(float firstDelay, float interval, std::function<void()> fn) {
    Runtime* rt = runtime();
    if (!rt) return 0;
    return rt->scheduler().schedule(*this, rt->time().now() + firstDelay, interval, true, std::move(fn));
}

void Component::cancelCall(TimerId timer) {
    if (Runtime* rt = runtime()) rt->scheduler().cancel(timer);
}

void Component::cancelAllCalls() {
    if (Runtime* rt = runtime()) rt->scheduler().cancelAllOf(id());
}

}  // namespace engine
