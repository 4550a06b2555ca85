#pragma once
// An entry point into a run-wide service, tied to the service's lifetime: the service installs
// it with itself (or its node) as the owner, and once the owner is destroyed the hook reads as
// absent, so callers can never reach a service that is gone.

#include <functional>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

template <class Signature>
class ServiceHook;

template <class R, class... Args>
class ServiceHook<R(Args...)> {
public:
    /// Installs `entry` for as long as `owner` lives.
    void install(const engine::Object& owner, std::function<R(Args...)> entry) {
        owner_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(&owner));
        entry_ = std::move(entry);
    }
    void clear() {
        owner_.reset();
        entry_ = nullptr;
    }
    /// Whether the service is there: installed, and its owner still alive.
    explicit operator bool() const { return entry_ && owner_; }
    /// Calls the entry point; the caller checks presence first.
    R operator()(Args... args) const { return entry_(std::forward<Args>(args)...); }

private:
    engine::Ref<engine::Object> owner_;
    std::function<R(Args...)> entry_;
};
