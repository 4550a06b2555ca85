/*
 * Registers the JSON fields of conditions, transitions and states with the schema, each name bound
 * to a member. The nesting follows the types: a state lists transitions, and a transition lists
 * conditions.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/content/Schema.h"

namespace engine::anim {

void AnimatorCondition::describe(Schema<AnimatorCondition>& s) {
    s.field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::describe(Schema<AnimatorTransition>& s) {
    s.field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime)
        .field("duration", &AnimatorTransition::duration)
        .field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

// clipIndex and speedParameterIndex are left out, as are a condition's parameterIndex and a
// transition's destination: compiling the controller fills them from the names.
void AnimatorState::describe(Schema<AnimatorState>& s) {
    s.field("name", &AnimatorState::name)
        .field("clip", &AnimatorState::clip)
        .field("speed", &AnimatorState::speed)
        .field("speedParameter", &AnimatorState::speedParameter)
        .field("transitions", &AnimatorState::transitions);
}

}  // namespace engine::anim
