/*
 * Plays an animator controller: it steps a state machine, blends the clips of the current and next
 * state and writes the result to the bound nodes. ensureBound ties the parameter values and state
 * to the present controller, while the nodes are looked up later, in the first step that needs
 * them. A step advances the state times, finishes or starts a transition, applies the pose and
 * then fires the clip events that were passed. Setters only store parameter values, which take
 * effect when a later step tests the transitions. next_ is -1 unless a cross-fade is running.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine::anim {

namespace {
// Gives the name getters something lasting to return by reference when there is no state.
const std::string kNoName;
constexpr int kMaxEventRepeats = 16;  // loops of one clip passed in a single step, at most
}  // namespace

// ---- Controller and binding ----

void Animator::setController(ControllerPtr controller) {
    controller_ = std::move(controller);
    ensureBound();
}

void Animator::ensureBound() {
    // bound_ remembers which controller the runtime data belongs to. The controller field can also
    // be filled straight from content, without setController, so setters, direct control and
    // advance check here first. An unchanged controller keeps its state and parameter values.
    if (bound_ == controller_) return;
    bound_ = controller_;
    values_.clear();
    current_ = -1;
    next_ = -1;
    currentTime_ = currentPrevious_ = 0.0;
    nodesBound_ = false;
    // Makes the next step write a pose even if it advances by zero seconds.
    poseDue_ = true;
    if (!controller_) return;
    if (!controller_->compiled()) {
        warnOnce("c:", "Animator at " + where() + ": its controller was not compiled, so it plays nothing");
    }
    values_.resize(controller_->parameters.size());
    for (std::size_t i = 0; i < values_.size(); ++i)
        values_[i] = defaultValue(static_cast<int>(i));
    current_ = controller_->defaultStateIndex();
}

void Animator::rebind() {
    // Only the flag is dropped. The lookup happens in the next step that gets past the early
    // returns of advance.
    nodesBound_ = false;
}

void Animator::bindNodes() {
    // Set before the lookup, so a missing node is not searched for again in each step. Its target
    // stays empty, and applyPose skips it.
    nodesBound_ = true;
    const auto& bindings = controller_->bindings();
    targets_.assign(bindings.size(), Ref<Node>());
    rest_.assign(bindings.size(), LocalPose{});
    restEuler_.assign(bindings.size(), glm::vec3(0.0f));
    poseA_.assign(bindings.size(), LocalPose{});
    poseB_.assign(bindings.size(), LocalPose{});
    Node* self = node();
    if (!self) return;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        Node* n = bindings[i].path.empty() ? self : self->find(bindings[i].path);
        if (!n) {
            warnOnce("n:" + bindings[i].path,
                     "Animator at " + where() + ": no node '" + bindings[i].path + "' to animate");
            continue;
        }
        targets_[i] = n;
        // The rest pose is whatever the node holds at this moment, including a pose written by an
        // earlier step. Later steps fall back to it for axes without keys, so bind while the nodes
        // stand as they should at rest.
        rest_[i] = {n->localPosition(), n->localRotation(), n->localScale()};
        restEuler_[i] = eulerFromQuat(n->localRotation());
    }
}

// ---- Parameters ----

Animator::Value Animator::defaultValue(int index) const {
    const AnimatorParameter& p = controller_->parameters[static_cast<std::size_t>(index)];
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset whatever its defaultBool says.
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    return v;
}

Animator::Value Animator::valueAt(int index) const {
    // Const getters cannot bind, so until the controller is bound they answer with its defaults
    // rather than index values_, which may be empty or belong to another controller.
    return bound() ? values_[static_cast<std::size_t>(index)] : defaultValue(index);
}

int Animator::parameterSlot(std::string_view name, AnimatorParameterType wanted, bool acceptTrigger) const {
    if (!controller_) {
        warnOnce("p:" + std::string(name),
                 "Animator at " + where() + ": no controller, so no parameter '" + std::string(name) + "'");
        return -1;
    }
    const int index = controller_->findParameter(name);
    if (index < 0) {
        warnOnce("p:" + std::string(name),
                 "Animator at " + where() + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    const AnimatorParameterType type = controller_->parameters[static_cast<std::size_t>(index)].type;
    // acceptTrigger lets getBool read a trigger as well, while setBool insists on a real Bool. The
    // failures here share one warning key, so a given name is reported once, whichever goes wrong
    // first.
    if (type != wanted && !(acceptTrigger && type == AnimatorParameterType::Trigger)) {
        warnOnce("p:" + std::string(name), "Animator at " + where() + ": parameter '" + std::string(name) +
                                               "' is a " + parameterTypeName(type) + ", not a " +
                                               parameterTypeName(wanted));
        return -1;
    }
    return index;
}

void Animator::setFloat(std::string_view name, float value) {
    ensureBound();
    const int i = parameterSlot(name, AnimatorParameterType::Float, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}

void Animator::setInteger(std::string_view name, int value) {
    ensureBound();
    const int i = parameterSlot(name, AnimatorParameterType::Int, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}

void Animator::setBool(std::string_view name, bool value) {
    ensureBound();
    const int i = parameterSlot(name, AnimatorParameterType::Bool, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}

void Animator::setTrigger(std::string_view name) {
    ensureBound();
    const int i = parameterSlot(name, AnimatorParameterType::Trigger, false);
    // The trigger stays set until a transition that has it among its conditions is taken, or until
    // resetTrigger. Setting it twice before that counts once.
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}

void Animator::resetTrigger(std::string_view name) {
    ensureBound();
    const int i = parameterSlot(name, AnimatorParameterType::Trigger, false);
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameterSlot(name, AnimatorParameterType::Float, false);
    return i >= 0 ? valueAt(i).f : 0.0f;
}

int Animator::getInteger(std::string_view name) const {
    const int i = parameterSlot(name, AnimatorParameterType::Int, false);
    return i >= 0 ? valueAt(i).i : 0;
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameterSlot(name, AnimatorParameterType::Bool, true);
    return i >= 0 && valueAt(i).b;
}

bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->findParameter(name) >= 0;
}

// ---- State queries ----

int Animator::stateIndex() const {
    if (bound()) return current_;
    return controller_ ? controller_->defaultStateIndex() : -1;
}

double Animator::stateLength(int state) const {
    const AnimationClip* clip = controller_->clipOf(controller_->states[static_cast<std::size_t>(state)]);
    const double d = clip ? clip->duration() : 0.0;
    // A state without a clip, or with one of zero length, counts as one second long. That way
    // normalised times still mean something: play at 0.5 starts such a state at 0.5 seconds.
    return d > 0.0 ? d : 1.0;
}

double Animator::stateSpeed(int state) const {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state)];
    // The speed parameter multiplies the state's own speed: 2 with a parameter of 0.5 gives 1. A
    // negative product runs the state's time backwards. values_ is read directly, so the
    // controller must be bound.
    const double factor =
        s.speedParameterIndex >= 0 ? values_[static_cast<std::size_t>(s.speedParameterIndex)].f : 1.0;
    return static_cast<double>(s.speed) * factor;
}

bool Animator::currentStateIs(std::string_view name) const {
    const int s = stateIndex();
    return s >= 0 && controller_->states[static_cast<std::size_t>(s)].name == name;
}

const std::string& Animator::currentStateName() const {
    const int s = stateIndex();
    return s >= 0 ? controller_->states[static_cast<std::size_t>(s)].name : kNoName;
}

std::int32_t Animator::stateHash(std::string_view name) {
    // This is the 32-bit FNV-1a hash of the name's bytes. The cast to unsigned char keeps bytes
    // above 127 from being sign-extended, so the result does not depend on whether char is signed.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

std::int32_t Animator::currentStateHash() const {
    return stateIndex() >= 0 ? stateHash(currentStateName()) : 0;
}

float Animator::currentStateNormalizedTime() const {
    const int s = stateIndex();
    if (s < 0 || !bound()) return 0.0f;
    return static_cast<float>(normalized(s, currentTime_));
}

float Animator::currentStateLength() const {
    const int s = stateIndex();
    return s >= 0 ? static_cast<float>(stateLength(s)) : 0.0f;
}

bool Animator::isInTransition() const {
    return bound() && next_ >= 0;
}

const std::string& Animator::nextStateName() const {
    return isInTransition() ? controller_->states[static_cast<std::size_t>(next_)].name : kNoName;
}

float Animator::transitionProgress() const {
    // The test for a positive duration also keeps the division below from dividing by zero.
    if (!isInTransition() || transitionDuration_ <= 0.0f) return 0.0f;
    return std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f);
}

// ---- Direct control ----

void Animator::play(std::string_view state, float normalizedTime) {
    ensureBound();
    const int s = controller_ ? controller_->findState(state) : -1;
    if (s < 0) {
        warnOnce("s:" + std::string(state),
                 "Animator at " + where() + ": no state '" + std::string(state) + "'");
        return;
    }
    current_ = s;
    // Half of a 2 second clip is 1 second. Events between the old and the new time do not fire,
    // because the next step's window starts from here. A running cross-fade is dropped.
    currentTime_ = currentPrevious_ = static_cast<double>(normalizedTime) * stateLength(s);
    next_ = -1;
    poseDue_ = true;
}

void Animator::crossFade(std::string_view state, float duration) {
    ensureBound();
    const int s = controller_ ? controller_->findState(state) : -1;
    if (s < 0) {
        warnOnce("s:" + std::string(state),
                 "Animator at " + where() + ": no state '" + std::string(state) + "'");
        return;
    }
    // The fade starts from current_. If another fade is still running, its destination is replaced
    // and its progress starts again at 0. A duration of 0 or less switches at once.
    startTransition(s, duration);
    poseDue_ = true;
}

// ---- Stepping ----

void Animator::update() {
    advance(Time::deltaTime() * speed);
}

void Animator::advance(float seconds) {
    ensureBound();
    // A NaN or infinite step would stay in the state times for good, so it is refused before
    // anything changes.
    if (!controller_ || current_ < 0 || !std::isfinite(seconds)) return;
    if (seconds == 0.0f && !poseDue_) return;
    const ControllerPtr hold = controller_;  // an event callback may replace it
    if (!nodesBound_) bindNodes();
    // With a step of zero seconds no window is recorded, so a pose that is merely due gets applied
    // without firing events.
    windowCount_ = 0;
    if (seconds != 0.0f) {
        advanceState(current_, currentTime_, currentPrevious_, seconds);
        if (next_ >= 0) {
            advanceState(next_, nextTime_, nextPrevious_, seconds);
            // The absolute value lets a fade finish while playing backwards. Fade time follows the
            // seconds passed in, not the speed of either state.
            transitionElapsed_ += std::fabs(seconds);
            if (transitionElapsed_ >= transitionDuration_) finishTransition();
        }
        // No transition is considered during a fade. Because finishTransition runs first, a fade
        // that ends in this step can be followed by a new transition at once.
        if (next_ < 0) {
            if (const AnimatorTransition* t = pickTransition()) takeTransition(*t);
        }
    }
    applyPose();
    // Cleared before the events fire: a callback that calls play or crossFade sets it again, and
    // clearing it afterwards would lose that request.
    poseDue_ = false;
    fireEvents(hold);
}

void Animator::advanceState(int state, double& time, double& previous, double seconds) {
    previous = time;
    time += seconds * stateSpeed(state);
    // Keeps the stretch of time covered by this state for fireEvents, which runs after a
    // transition may already have changed current_ and next_.
    if (windowCount_ < static_cast<int>(windows_.size()))
        windows_[static_cast<std::size_t>(windowCount_++)] = {state, previous, time};
}

void Animator::finishTransition() {
    current_ = next_;
    // The destination has been playing since the fade began, so it carries on from its own time
    // instead of restarting. The previous time comes along so that pickTransition can still see
    // exit points passed in this step.
    currentTime_ = nextTime_;
    currentPrevious_ = nextPrevious_;
    next_ = -1;
}

const AnimatorTransition* Animator::pickTransition() const {
    // Transitions from any state go before the current state's own, and within a list the first
    // allowed one wins, so their order is their priority.
    for (const auto& t : controller_->anyStateTransitions) {
        if (t.destination == current_ && !t.canTransitionToSelf) continue;
        if (transitionAllowed(t)) return &t;
    }
    for (const auto& t : controller_->states[static_cast<std::size_t>(current_)].transitions) {
        if (transitionAllowed(t)) return &t;
    }
    return nullptr;
}

bool Animator::transitionAllowed(const AnimatorTransition& t) const {
    // An unresolved destination can never be taken. With neither an exit time nor conditions, a
    // transition is allowed straight away.
    if (t.destination < 0) return false;
    if (t.hasExitTime && !exitTimeReached(t.exitTime)) return false;
    for (const auto& c : t.conditions) {
        if (!conditionHolds(c)) return false;
    }
    return true;
}

bool Animator::conditionHolds(const AnimatorCondition& c) const {
    // An unresolved parameter makes the condition fail. takeTransition relies on this when it
    // indexes the parameters without a check.
    if (c.parameterIndex < 0) return false;
    const Value& v = values_[static_cast<std::size_t>(c.parameterIndex)];
    const bool isInt = controller_->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
                       AnimatorParameterType::Int;
    // A double holds any 32-bit int exactly, so large integers are not rounded before the
    // comparison.
    const double x = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
    switch (c.mode) {
        case ConditionMode::If:
            return v.b;
        case ConditionMode::IfNot:
            return !v.b;
        case ConditionMode::Greater:
            return x > c.threshold;
        case ConditionMode::Less:
            return x < c.threshold;
        case ConditionMode::Equals:
            return x == c.threshold;
        case ConditionMode::NotEquals:
            return x != c.threshold;
    }
    return false;
}

bool Animator::exitTimeReached(float exitTime) const {
    const double cur = normalized(current_, currentTime_);
    const double prev = normalized(current_, currentPrevious_);
    const AnimationClip* clip = controller_->clipOf(controller_->states[static_cast<std::size_t>(current_)]);
    if (clip && clip->loop && exitTime < 1.0f) {
        // That point of every loop: from there to the loop's end, or passed over within this step.
        const double e = exitTime;
        // With an exit time of 0.75, going from 1.70 to 1.80 passes the first test, as 0.80 is
        // past 0.75. Going from 0.70 to 1.10 passes the second: floor(0.35) is 0 and floor(-0.05)
        // is -1, so the point was crossed.
        return cur - std::floor(cur) >= e || std::floor(cur - e) > std::floor(prev - e);
    }
    // For a looping clip, exit times of 1 or more count whole loops: 2 means after two of them.
    // Without looping, time is not held at the clip's end, so the test stays true once reached in
    // forward play.
    return cur >= exitTime;
}

void Animator::takeTransition(const AnimatorTransition& t) {
    // Only the triggers of the transition being taken are used up. Others stay set and can still
    // start a later one.
    for (const auto& c : t.conditions) {
        if (controller_->parameters[static_cast<std::size_t>(c.parameterIndex)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(c.parameterIndex)].b = false;
        }
    }
    startTransition(t.destination, t.duration);
}

void Animator::startTransition(int destination, float duration) {
    // An immediate switch skips the fade and begins the destination at time 0, even when it is
    // already the current state.
    if (duration <= 0.0f) {
        current_ = destination;
        currentTime_ = currentPrevious_ = 0.0;
        next_ = -1;
        return;
    }
    next_ = destination;
    nextTime_ = nextPrevious_ = 0.0;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = duration;
}

// ---- Pose ----

void Animator::applyPose() {
    const auto& bindings = controller_->bindings();
    if (bindings.empty()) return;
    // Starting from rest means that an axis the current clip does not key returns to its rest
    // value, instead of keeping what another state left there.
    std::copy(rest_.begin(), rest_.end(), poseA_.begin());
    const AnimatorState& a = controller_->states[static_cast<std::size_t>(current_)];
    if (const AnimationClip* clip = controller_->clipOf(a))
        clip->sample(clip->localTime(currentTime_), poseA_, restEuler_);
    float weight = 0.0f;
    if (next_ >= 0) {
        std::copy(rest_.begin(), rest_.end(), poseB_.begin());
        const AnimatorState& b = controller_->states[static_cast<std::size_t>(next_)];
        if (const AnimationClip* clip = controller_->clipOf(b))
            clip->sample(clip->localTime(nextTime_), poseB_, restEuler_);
        weight = transitionProgress();
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        Node* n = targets_[i].get();
        if (!n) continue;
        // Both poses start from rest, so an axis keyed in just one of the two states fades to or
        // from its rest value.
        const LocalPose pose = next_ >= 0 ? blendPoses(poseA_[i], poseB_[i], weight) : poseA_[i];
        const unsigned channels = bindings[i].channels;
        // Channels outside the binding's mask are not written, so other code can move the node
        // through them undisturbed.
        if (channels & kPosition) n->setLocalPosition(pose.position);
        if (channels & kRotation) n->setLocalRotation(pose.rotation);
        if (channels & kScale) n->setLocalScale(pose.scale);
    }
}

// ---- Clip events ----

void Animator::fireEvents(const ControllerPtr& controller) {
    for (int w = 0; w < windowCount_; ++w) {
        const EventWindow window = windows_[static_cast<std::size_t>(w)];
        const AnimationClip* clip =
            controller->clipOf(controller->states[static_cast<std::size_t>(window.state)]);
        // A state that stood still or ran backwards fires no events.
        if (!clip || clip->events.empty() || window.to <= window.from) continue;
        const double length = clip->duration();
        for (const auto& e : clip->events) {
            if (controller_ != controller) return;  // replaced by a callback: the old clips are done
            if (!clip->loop || length <= 0.0) {
                // The window includes its start but not its end, so neighbouring steps do not fire
                // an event twice. An event at 0.5 is left out of the step from 0.4 to 0.5 and
                // fires in the one from 0.5 to 0.6.
                if (window.from <= e.time && e.time < window.to) dispatchEvent(e.function, clip->name);
                continue;
            }
            // Finds the first repeat of the event at or after the window's start. For an event at
            // 0.5 in a 2 second clip and a window from 4.4 to 4.6, ceil(1.95) is 2, which gives
            // 4.5, so it fires. The next repeat, 6.5, is outside.
            double t = e.time + std::ceil((window.from - e.time) / length) * length;
            for (int k = 0; k < kMaxEventRepeats && t < window.to; ++k, t += length)
                dispatchEvent(e.function, clip->name);
        }
    }
}

void Animator::dispatchEvent(const std::string& function, const std::string& clip) {
    Node* self = node();
    if (!self) return;
    bool received = false;
    // By index: a callback may add components to this node.
    for (std::size_t i = 0; i < self->components().size(); ++i) {
        Component* c = self->components()[i].get();
        if (!c->enabled()) continue;
        const TypeInfo* info = TypeRegistry::instance().typeOf(*c);
        const OperationInfo* op = info ? info->operation(function) : nullptr;
        // An operation that takes an argument does not count as a receiver, since an event has
        // none to pass.
        if (!op || op->arity != 0) continue;
        op->call(info->fromObject(c), nullptr);
        received = true;
    }
    if (!received) {
        warnOnce("e:" + function, "Animator at " + where() +
                                      ": no enabled component here has an operation '" + function +
                                      "' for the event of clip '" + clip + "'");
    }
}

// ---- Messages ----

std::string Animator::where() const {
    return node() ? node()->path() : std::string("(no node)");
}

void Animator::warnOnce(std::string key, const std::string& message) const {
    // The key's prefix keeps the kinds of message apart, so a state and a parameter of the same
    // name can both be reported. Without this check, a wrong name used in each frame would flood
    // the log.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(std::move(key));
    log::warn("{}", message);
}

void Animator::describe(Schema<Animator>& s) {
    // Content fills controller_ directly, and the runtime data follows at the next ensureBound.
    s.field("controller", &Animator::controller_)
        .field("speed", &Animator::speed)
        .operation("setTrigger", &Animator::setTriggerOperation)
        .operation("resetTrigger", &Animator::resetTriggerOperation)
        .operation("play", &Animator::playOperation);
}

}  // namespace engine::anim
