#pragma once
// The one path every hook takes: lifecycle and step hooks, collision and trigger hooks, delayed
// calls, sequence steps and event listeners. An exception escaping the hook is logged with the
// hook's name and the node path of its target, and the caller goes on with its next call.
//
// Code outside the core that calls a component's hook (the physics service's contact dispatch)
// uses invokeHook: it also starts the component first when it is enabled and waiting for its
// start, so no component receives such a call before its onStart.

#include <exception>

#include "engine/core/Object.h"

namespace engine {

namespace hook {
/// Logs "<hook> of a component on <path> failed: <message>" (or of a node, or of nothing).
void reportFailure(const char* hook, const Object* target, const char* message) noexcept;
}  // namespace hook

/// Runs `fn` as the hook `hook` of `target` (may be null). Returns false when it threw.
template <class Fn>
bool guardedCall(const Object* target, const char* hook, Fn&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        hook::reportFailure(hook, target, e.what());
    } catch (...) {
        hook::reportFailure(hook, target, "an unknown exception");
    }
    return false;
}

/// Calls a hook of `target` from outside its lifecycle: lets the target prepare (a component
/// waiting to start starts), then runs `fn` through the guard.
template <class Fn>
bool invokeHook(Object& target, const char* hook, Fn&& fn) noexcept {
    return guardedCall(&target, hook, [&] {
        target.prepareForCall();
        fn();
    });
}

}  // namespace engine
