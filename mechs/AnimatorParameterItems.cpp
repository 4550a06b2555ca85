/*
 * Lists the fields of the animator item structs for the schema, so that their animator reference
 * and name can be reached by field name.
 */
#include "mechs/AnimatorParameterItems.h"

#include "engine/anim/Animator.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

// The string is the name the schema knows the field by, so renaming the member alone leaves that
// name unchanged.
void AnimatorFloatParameterItem::describe(engine::Schema<AnimatorFloatParameterItem>& s) {
    s.field("animator", &AnimatorFloatParameterItem::animator)
        .field("floatParameterName", &AnimatorFloatParameterItem::floatParameterName);
}

void AnimatorBoolParameterItem::describe(engine::Schema<AnimatorBoolParameterItem>& s) {
    s.field("animator", &AnimatorBoolParameterItem::animator)
        .field("boolParameterName", &AnimatorBoolParameterItem::boolParameterName);
}

void AnimatorTriggerParameterItem::describe(engine::Schema<AnimatorTriggerParameterItem>& s) {
    s.field("animator", &AnimatorTriggerParameterItem::animator)
        .field("triggerParameterName", &AnimatorTriggerParameterItem::triggerParameterName);
}

// The state hash is listed too, so it is part of the described data although no constructor sets
// it.
void AnimatorStateSettings::describe(engine::Schema<AnimatorStateSettings>& s) {
    s.field("animator", &AnimatorStateSettings::animator)
        .field("stateName", &AnimatorStateSettings::stateName)
        .field("disableCharacterController", &AnimatorStateSettings::disableCharacterController)
        .field("lastAnimatorStateFullPathHash", &AnimatorStateSettings::lastAnimatorStateFullPathHash);
}

}  // namespace Halden::Skirmish
