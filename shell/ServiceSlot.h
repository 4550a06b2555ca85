#pragma once
// Where a run-wide service is installed, tied to its provider's lifetime: the provider installs
// itself with an owner (itself or its node), and once the owner is destroyed the slot hands back
// the null implementation again, so callers never reach a service that is gone and never test
// for one.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

template <class Interface>
class ServiceSlot {
public:
    explicit ServiceSlot(Interface& none) : none_(&none) {}

    /// Installs `provider` for as long as `owner` lives.
    void install(const engine::Object& owner, Interface& provider) {
        owner_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(&owner));
        provider_ = &provider;
    }
    /// Takes `provider` out, if it is the one installed.
    void remove(const Interface& provider) {
        if (provider_ == &provider) clear();
    }
    void clear() {
        owner_.reset();
        provider_ = nullptr;
    }
    /// Whether a provider is installed and its owner still alive.
    bool installed() const { return provider_ && owner_; }
    /// The installed provider, else the null implementation.
    Interface& get() const { return installed() ? *provider_ : *none_; }

private:
    engine::Ref<engine::Object> owner_;
    Interface* provider_ = nullptr;
    Interface* none_;
};
