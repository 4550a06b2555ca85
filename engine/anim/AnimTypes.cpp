/*
 * Makes the animation enums, structs and the animator component known to the type registry, so
 * content can refer to them by name. Each enum is registered with its content spelling beside its
 * value, then the structs, from the parts of a clip up to the whole controller, and the component
 * last.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Gradient.h"
#include "engine/content/Schema.h"

namespace engine::anim {

void registerAnimTypes() {
    auto& r = TypeRegistry::instance();
    // The component is registered at the very end, so finding it means that everything before it
    // is registered too. A second call therefore returns here and adds nothing. Keep that
    // registration last, or this check stops standing for the whole list.
    if (r.find("Animator")) return;
    r.registerEnum<CurveWrap>(
        "CurveWrap",
        {{"Once", CurveWrap::Once}, {"Loop", CurveWrap::Loop}, {"PingPong", CurveWrap::PingPong}});
    r.registerEnum<GradientMode>("GradientMode",
                                 {{"Blend", GradientMode::Blend}, {"Fixed", GradientMode::Fixed}});
    r.registerEnum<AnimatorParameterType>("AnimatorParameterType",
                                          {{"Float", AnimatorParameterType::Float},
                                           {"Int", AnimatorParameterType::Int},
                                           {"Bool", AnimatorParameterType::Bool},
                                           {"Trigger", AnimatorParameterType::Trigger}});
    r.registerEnum<ConditionMode>("ConditionMode", {{"If", ConditionMode::If},
                                                    {"IfNot", ConditionMode::IfNot},
                                                    {"Greater", ConditionMode::Greater},
                                                    {"Less", ConditionMode::Less},
                                                    {"Equals", ConditionMode::Equals},
                                                    {"NotEquals", ConditionMode::NotEquals}});
    r.registerStruct<ClipEvent>("ClipEvent");
    r.registerStruct<ClipTrack>("ClipTrack");
    r.registerStruct<AnimationClip>("AnimationClip");
    r.registerStruct<AnimatorCondition>("AnimatorCondition");
    r.registerStruct<AnimatorTransition>("AnimatorTransition");
    r.registerStruct<AnimatorState>("AnimatorState");
    r.registerStruct<AnimatorController>("AnimatorController");
    r.registerComponent<Animator>("Animator");
}

}  // namespace engine::anim
