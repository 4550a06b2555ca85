#pragma once
// The pieces of an animator's state machine: states playing a clip, transitions between them,
// and the parameter conditions that allow a transition.
//
//   {"name": "Idle", "clip": "Idle", "speed": 1, "speedParameter": "",
//    "transitions": [{"to": "Walk", "duration": 0.2,
//                     "conditions": [{"parameter": "Forward", "mode": "Greater", "threshold": 0.1}]},
//                    {"to": "Wave", "hasExitTime": true, "exitTime": 0.9}]}
//
// Condition modes by parameter type: Float: Greater, Less. Int: Greater, Less, Equals,
// NotEquals. Bool: If, IfNot. Trigger: If (the default mode).

#include <string>
#include <vector>

namespace engine {
template <class T>
class Schema;
}

namespace engine::anim {

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;

    int parameterIndex = -1;  ///< set when the controller compiles
    static void describe(Schema<AnimatorCondition>& s);
};

struct AnimatorTransition {
    /// Destination state name.
    std::string to;
    /// All must hold.
    std::vector<AnimatorCondition> conditions;
    /// When set, the transition also waits until the source state's normalised time reaches
    /// `exitTime` (for a looping state and exitTime below 1: that point of each loop).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Seconds of linear blend from the source pose to the destination pose; 0 switches at once.
    float duration = 0.0f;
    /// Only for transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;

    int destination = -1;  ///< set when the controller compiles
    static void describe(Schema<AnimatorTransition>& s);
};

struct AnimatorState {
    std::string name;
    /// Name of a clip of the controller; "" plays nothing (the animated nodes rest).
    std::string clip;
    float speed = 1.0f;
    /// A Float parameter multiplying `speed`; "" for none.
    std::string speedParameter;
    /// Checked in order; the first that may be taken is.
    std::vector<AnimatorTransition> transitions;

    int clipIndex = -1;            ///< set when the controller compiles
    int speedParameterIndex = -1;  ///< set when the controller compiles
    static void describe(Schema<AnimatorState>& s);
};

}  // namespace engine::anim
