#pragma once
// Which step hooks a component class overrides. The runtime lists a component only for the hooks
// its class overrides, so the step loops never call the base class's empty ones.
//
// A class is declared once (Node::addComponent and the type registry do it); a class never
// declared is taken to override every step hook.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

enum class StepHook : std::uint8_t { PhysicsStep, AfterPhysicsStep, Update, AfterUpdate };
inline constexpr std::size_t kStepHookCount = 4;

/// One bit per StepHook.
using StepHookSet = std::uint8_t;
inline constexpr StepHookSet kAllStepHooks = (1u << kStepHookCount) - 1;

constexpr StepHookSet stepHookBit(StepHook hook) {
    return static_cast<StepHookSet>(1u << static_cast<unsigned>(hook));
}

namespace detail {
// A member pointer's type names the class that declares the member, so a hook T only inherits
// from Component has Component's member pointer type. A hook T redeclares out of reach (private,
// or overloaded) cannot be named here and counts as overridden.
template <class T>
constexpr bool overridesPhysicsStep() {
    if constexpr (requires { &T::physicsStep; })
        return !std::is_same_v<decltype(&T::physicsStep), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool overridesAfterPhysicsStep() {
    if constexpr (requires { &T::afterPhysicsStep; })
        return !std::is_same_v<decltype(&T::afterPhysicsStep), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool overridesUpdate() {
    if constexpr (requires { &T::update; })
        return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool overridesAfterUpdate() {
    if constexpr (requires { &T::afterUpdate; })
        return !std::is_same_v<decltype(&T::afterUpdate), void (Component::*)()>;
    else
        return true;
}
}  // namespace detail

/// The step hooks component class T overrides.
template <class T>
constexpr StepHookSet stepHooksOverriddenBy() {
    return static_cast<StepHookSet>(
        (detail::overridesPhysicsStep<T>() ? stepHookBit(StepHook::PhysicsStep) : 0) |
        (detail::overridesAfterPhysicsStep<T>() ? stepHookBit(StepHook::AfterPhysicsStep) : 0) |
        (detail::overridesUpdate<T>() ? stepHookBit(StepHook::Update) : 0) |
        (detail::overridesAfterUpdate<T>() ? stepHookBit(StepHook::AfterUpdate) : 0));
}

/// Records the step hooks of components whose dynamic type is exactly `type`.
void declareStepHooks(const std::type_info& type, StepHookSet hooks);

/// Declares class T, once per class.
template <class T>
void declareStepHooks() {
    static const bool declared = (declareStepHooks(typeid(T), stepHooksOverriddenBy<T>()), true);
    (void)declared;
}

/// The step hooks of a component of dynamic type `type`: every one for a class never declared.
StepHookSet stepHooksOf(const std::type_info& type);

}  // namespace engine
