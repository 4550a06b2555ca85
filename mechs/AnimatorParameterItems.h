/*
 * Small value types that pair an animator with the name of a float, bool or trigger parameter, or
 * of a state. They only hold data: nothing here checks that the animator has such a name, so a
 * misspelt one goes unnoticed at this point. Each has a describe function for the schema.
 */
#pragma once
// Named parameters and states of animation state machines, as the free-standing animation
// component lists them.

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
namespace anim {
class Animator;
}
}  // namespace engine

namespace Halden::Skirmish {

struct AnimatorFloatParameterItem {
    engine::Ref<engine::anim::Animator> animator;
    std::string floatParameterName;

    // Leaves the name empty; both members are then to be filled in afterwards.
    AnimatorFloatParameterItem() = default;
    // Takes the name by value and moves it in, so a temporary string is not copied.
    AnimatorFloatParameterItem(engine::anim::Animator* a, std::string name)
        : animator(a), floatParameterName(std::move(name)) {}
    static void describe(engine::Schema<AnimatorFloatParameterItem>& s);
};

struct AnimatorBoolParameterItem {
    engine::Ref<engine::anim::Animator> animator;
    std::string boolParameterName;

    AnimatorBoolParameterItem() = default;
    AnimatorBoolParameterItem(engine::anim::Animator* a, std::string name)
        : animator(a), boolParameterName(std::move(name)) {}
    static void describe(engine::Schema<AnimatorBoolParameterItem>& s);
};

struct AnimatorTriggerParameterItem {
    engine::Ref<engine::anim::Animator> animator;
    std::string triggerParameterName;

    AnimatorTriggerParameterItem() = default;
    AnimatorTriggerParameterItem(engine::anim::Animator* a, std::string name)
        : animator(a), triggerParameterName(std::move(name)) {}
    static void describe(engine::Schema<AnimatorTriggerParameterItem>& s);
};

/// While the state machine plays `stateName`, the motor's input is off (when
/// disableCharacterController is set).
struct AnimatorStateSettings {
    engine::Ref<engine::anim::Animator> animator;
    std::string stateName;
    // Off by default, so a listed state leaves the input alone unless asked.
    bool disableCharacterController = false;
    // Starts at 0 with either constructor.
    std::int32_t lastAnimatorStateFullPathHash = 0;

    AnimatorStateSettings() = default;
    AnimatorStateSettings(engine::anim::Animator* a, std::string name, bool disable)
        : animator(a), stateName(std::move(name)), disableCharacterController(disable) {}
    static void describe(engine::Schema<AnimatorStateSettings>& s);
};

}  // namespace Halden::Skirmish
