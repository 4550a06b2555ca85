#pragma once
// Plays an AnimatorController's state machine on its node. Each frame (in update, with the
// scaled frame time, so it stands still at time scale 0) it advances the playing state and the
// one it is blending into, takes at most one transition whose conditions hold, samples the clips
// and writes the local poses of the nodes they animate. Nodes no clip of the controller animates
// are never touched; a node one clip animates rests at the pose it had when the animator first
// ran whenever the playing states do not key it.
//
// Content: {"type": "Animator", "controller": "anim:mech_legs", "speed": 1}
//
// Parameters are set and read by name; an unknown name (or one of another type) logs one
// warning per name, naming this node's path and the parameter, and is otherwise ignored.
// Triggers stay set until a transition that tests them is taken (which clears them) or
// resetTrigger. State queries describe the state playing now: during a blend, the state being
// left; nextStateName() names the one being entered.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace engine::anim {

class Animator : public Component {
public:
    /// Playback rate of the whole animator; multiplies every state's speed.
    float speed = 1.0f;

    const ControllerPtr& controller() const { return controller_; }
    /// Replaces the controller (nullptr: none); parameters return to their defaults and the
    /// default state starts from its beginning.
    void setController(ControllerPtr controller);

    // Parameters.
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// 0 / false for an unknown name (after its one warning).
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    /// Reads Bool parameters, and Trigger parameters (set and not yet consumed).
    bool getBool(std::string_view name) const;
    /// Whether the controller has a parameter of that name (never warns).
    bool hasParameter(std::string_view name) const;

    // States.
    bool currentStateIs(std::string_view name) const;
    /// "" when there is no controller.
    const std::string& currentStateName() const;
    /// stateHash of the current state's name; 0 when there is no controller.
    std::int32_t currentStateHash() const;
    /// A stable 32-bit hash of a state name (FNV-1a), for code that remembers a state cheaply.
    static std::int32_t stateHash(std::string_view name);
    /// Time in the current state in cycles of its clip: 0.5 halfway through the first play,
    /// 2.25 a quarter into the third loop. States without a clip (or with a zero-length one)
    /// count cycles of 1 second.
    float currentStateNormalizedTime() const;
    /// Seconds of one cycle of the current state's clip at speed 1.
    float currentStateLength() const;
    bool isInTransition() const;
    /// The state being blended into, "" when not in a transition.
    const std::string& nextStateName() const;
    /// 0 to 1 through the current blend; 0 when not in a transition.
    float transitionProgress() const;
    /// Jumps to `state` at `normalizedTime` (cycles of its clip), cancelling any blend. The new
    /// pose is written at the next update, also at time scale 0.
    void play(std::string_view state, float normalizedTime = 0.0f);
    /// Starts a blend of `duration` seconds from the current state into `state` (from its start).
    void crossFade(std::string_view state, float duration);

    /// Advances playback by `seconds` of animator time (update passes the scaled frame time
    /// times `speed`) and writes the pose. A step of 0 changes nothing, unless a new pose is due
    /// (first run, play, crossFade, new controller).
    void advance(float seconds);
    /// Looks up the animated nodes again (after the hierarchy below this node changed) and
    /// takes their current local poses as their rest poses.
    void rebind();

    void update() override;
    static void describe(Schema<Animator>& s);

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct EventWindow {
        int state = -1;
        double from = 0.0;
        double to = 0.0;
    };

    void ensureBound();
    void bindNodes();
    bool bound() const { return bound_ == controller_ && controller_ != nullptr; }
    /// Index of parameter `name` if it exists with a type `accepts` allows; else warns once.
    int parameterSlot(std::string_view name, AnimatorParameterType wanted, bool acceptTrigger) const;
    Value defaultValue(int index) const;
    Value valueAt(int index) const;
    int stateIndex() const;
    double stateLength(int state) const;
    double stateSpeed(int state) const;
    double normalized(int state, double time) const { return time / stateLength(state); }

    void advanceState(int state, double& time, double& previous, double seconds);
    const AnimatorTransition* pickTransition() const;
    bool transitionAllowed(const AnimatorTransition& t) const;
    bool conditionHolds(const AnimatorCondition& c) const;
    bool exitTimeReached(float exitTime) const;
    void takeTransition(const AnimatorTransition& t);
    void startTransition(int destination, float duration);
    void finishTransition();
    void applyPose();
    void fireEvents(const ControllerPtr& controller);
    void dispatchEvent(const std::string& function, const std::string& clip);
    void warnOnce(std::string key, const std::string& message) const;
    std::string where() const;

    // Content-bound operations (one string argument).
    void setTriggerOperation(const std::string& name) { setTrigger(name); }
    void resetTriggerOperation(const std::string& name) { resetTrigger(name); }
    void playOperation(const std::string& state) { play(state); }

    ControllerPtr controller_;
    ControllerPtr bound_;  ///< the controller the playback below belongs to
    std::vector<Value> values_;

    int current_ = -1;
    double currentTime_ = 0.0;  ///< seconds of clip time in the current state
    double currentPrevious_ = 0.0;
    int next_ = -1;
    double nextTime_ = 0.0;
    double nextPrevious_ = 0.0;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    bool poseDue_ = true;

    bool nodesBound_ = false;
    std::vector<Ref<Node>> targets_;
    std::vector<LocalPose> rest_;
    std::vector<glm::vec3> restEuler_;
    std::vector<LocalPose> poseA_;
    std::vector<LocalPose> poseB_;
    std::array<EventWindow, 2> windows_{};
    int windowCount_ = 0;

    mutable std::vector<std::string> warned_;
};

}  // namespace engine::anim
