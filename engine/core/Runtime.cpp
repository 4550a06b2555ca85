/*
 * Drives a game from one call per frame: component hooks, services, delayed destroys and scene
 * changes run in a fixed order, while the constructor and destructor bracket the scenes' lives.
 * Components move from a pending queue through readying and onStart into per-hook step lists,
 * which the phases then walk. Requests that would free something being walked are parked and
 * carried out later: destroys in a queue, a blocking load in a single name slot. The in-frame flag
 * and the busy count together decide when a parked load may happen. Background loads wait in their
 * own queue and advance one piece per frame.
 */
#include "engine/core/Runtime.h"

#include <cxxabi.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/core/Context.h"
#include "engine/core/Hook.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ready.h"

namespace engine {
namespace {

// Limits how much simulation one slow frame can cause. With a fixedDeltaTime of 0.02, a frame
// simulates at most 8 * 0.02 = 0.16 seconds.
constexpr int kMaxFixedStepsPerFrame = 8;

/// Restores the frame state whatever leaves the frame early (a service that throws).
class FrameScope {
public:
    // Holds references to the runtime's own state, so it must not outlive it. The destructor also
    // clears inFixedStep, because fixedStep() clears it only when it reaches its end.
    FrameScope(bool& inFrame, TimeState& time) : inFrame_(inFrame), time_(time) { inFrame_ = true; }
    ~FrameScope() {
        inFrame_ = false;
        time_.inFixedStep = false;
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    bool& inFrame_;
    TimeState& time_;
};

/// Runs `fn` when the scope ends, however it ends.
template <class Fn>
class AtScopeEnd {
public:
    explicit AtScopeEnd(Fn fn) : fn_(fn) {}
    ~AtScopeEnd() { fn_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    Fn fn_;
};

// The steady clock doesn't jump when the system time is changed. Its epoch is arbitrary, so only
// differences between two readings mean anything.
double monotonicSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

// An empty, unnamed scene goes live at once, so active_ can be dereferenced before the first load.
Runtime::Runtime() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    loadClock_ = monotonicSeconds;
    Context::runtimeCreated(*this);
    active_ = std::make_unique<Scene>("");
    active_->goLive(*this);
    persistent_->goLive(*this);
}

Runtime::~Runtime() {
    {
        // Hooks that run during teardown reach this runtime and its services, whatever else lives.
        Context::Enter enter(*this);
        // Keeps the count above zero, so a loadScene() from a destroy hook is only noted down and
        // not carried out in the middle of the teardown.
        Busy busy(this);
        pendingBlockingLoad_.clear();
        if (active_) active_->destroyAll();
        persistent_->destroyAll();
        flushDestroys();
        // Must come before `busy` ends: busyEnded() would otherwise build and activate a scene
        // that a destroy hook asked for.
        pendingBlockingLoad_.clear();
    }
    // These point into objects owned by services_, so they are dropped before the services are
    // freed.
    posers_.clear();
    // In the order they were added; one being destroyed is no longer found by service<T>().
    for (auto& s : services_) {
        // Moving the pointer out leaves null in the slot, and findService() passes over it because
        // the cast of null yields null. The cache is cleared for each service, as an earlier
        // service's destructor may have looked this one up and had it remembered.
        std::unique_ptr<Service> going = std::move(s);
        serviceCache_.clear();
        going.reset();
    }
    services_.clear();
    serviceCache_.clear();
    Context::runtimeDestroyed(*this);
}

Runtime* Runtime::current() {
    return Context::runtime();
}

// A null runtime is accepted and makes the object do nothing.
Runtime::Busy::Busy(Runtime* runtime) : runtime_(runtime) {
    if (runtime_) ++runtime_->busy_;
}

// Scopes nest: only the one that brings the count back to zero triggers the waiting load.
Runtime::Busy::~Busy() {
    if (runtime_ && --runtime_->busy_ == 0) runtime_->busyEnded();
}

void Runtime::busyEnded() {
    // A blocking load asked for by a hook outside a frame happens once nothing walks the scene.
    if (inFrame_ || pendingBlockingLoad_.empty()) return;
    // The slot is emptied before the scene is replaced, and explicitly, since a moved-from string
    // isn't guaranteed to be empty. A hook of the incoming scene may then ask for another load:
    // replaceActiveScene() has its own Busy, whose end calls back here and serves that request
    // too.
    const std::string name = std::move(pendingBlockingLoad_);
    pendingBlockingLoad_.clear();
    if (std::unique_ptr<Scene> scene = buildBlocking(name)) replaceActiveScene(std::move(scene));
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::frame(float unscaledDelta) {
    Context::Enter enter(*this);
    Busy busy(this);
    // Declared after `busy`, so destroyed before it: inFrame_ is already false when busyEnded()
    // runs. A load asked for after advanceLoading(), by a present or a deferred destroy, therefore
    // happens as this frame ends.
    FrameScope scope(inFrame_, time_);
    TimeState& t = time_;
    t.unscaledDeltaTime = unscaledDelta;
    // The clamp comes before the scaling. With unscaledDelta 0.5, maximumDeltaTime 0.1 and
    // timeScale 0.5, game time advances by 0.05 while realtimeSinceStartup advances by the full
    // 0.5.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.realtimeSinceStartup += unscaledDelta;
    ++t.frameCount;

    using Clock = std::chrono::steady_clock;
    // Read once, so a measurePhases() call made during the frame takes effect from the next one.
    FramePhaseTimes* const phases = phaseTimes_;
    Clock::time_point mark = phases ? Clock::now() : Clock::time_point{};
    // Each lap starts where the previous one ended, so the time between two calls is booked to the
    // later phase.
    const auto lap = [&mark](double& into) {
        const Clock::time_point now = Clock::now();
        into = std::chrono::duration<double>(now - mark).count();
        mark = now;
    };

    for (const auto& s : services_)
        s->beginFrame(*this);
    if (phases) lap(phases->input);

    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // Game time is paid out in whole steps. With fixedDeltaTime 0.02 and 0.05 accumulated, two
    // steps run and 0.01 stays for the next frame. The 1e-9 lets a step run when rounding leaves
    // the sum a hair short. At time scale 0 no step runs, even if a whole one is still owed.
    while (t.timeScale > 0.0f && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime &&
           steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        fixedStep();
        ++steps;
    }
    // Drops the backlog, or one slow frame would make the following ones slow too. With 0.3
    // accumulated and steps of 0.02, eight steps use 0.16 and the remaining 0.14 is cut to 0.02:
    // one step owed.
    if (steps == kMaxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, double(t.fixedDeltaTime));
    // How far the present moment lies between two steps: 0.01 left of a 0.02 step gives 0.5. The
    // clamp covers a remainder slightly below zero, which the tolerance above can leave, and the
    // test avoids dividing by zero.
    t.fixedStepFraction =
        t.fixedDeltaTime > 0.0f ? std::clamp(float(fixedAccumulator_ / t.fixedDeltaTime), 0.0f, 1.0f) : 0.0f;
    if (phases) lap(phases->physics);

    // Runs again after the fixed steps, so what they enabled is started before the update phase,
    // and also in a frame that had no step.
    startPending();
    runHook("update", StepHook::Update, [](Component& c) { c.update(); });
    scheduler_.tick(t);
    runHook("afterUpdate", StepHook::AfterUpdate, [](Component& c) { c.afterUpdate(); });
    advanceLoading();
    {
        // What is presented may stand elsewhere (bodies between steps); what runs after it, the
        // deferred destroys and the next frame, sees every node at its own pose again.
        const AtScopeEnd restore([this] { restorePresentedPoses(); });
        placePresentedPoses();
        if (phases) lap(phases->update);
        // By index with the size re-read, so adding a service during a present doesn't invalidate
        // the walk. Services beyond kMaxServices are presented but get no time of their own.
        for (std::size_t i = 0; i < services_.size(); ++i) {
            services_[i]->present(*this);
            if (phases && i < FramePhaseTimes::kMaxServices) {
                lap(phases->present[i]);
                phases->presentService[i] = services_[i].get();
            }
        }
    }
    flushDestroys();
}

void Runtime::placePresentedPoses() {
    // presentAt() is accepted only while this is set. The scope clears it even if a poser throws,
    // so a later stray call is still refused.
    placing_ = true;
    const AtScopeEnd done([this] { placing_ = false; });
    for (PresentPoser* poser : posers_)
        poser->placeForPresent(*this);
}

void Runtime::presentAt(Node& node, const glm::vec3& position, const glm::quat& rotation) {
    if (!placing_) {
        log::error("presentAt('{}') outside the placing of a frame's presented poses is ignored",
                   node.path());
        return;
    }
    // The pose is saved before it is overwritten. A node placed twice gets two entries, the older
    // one holding its real pose.
    presented_.push_back({Ref<Node>(&node), node.localPosition_, node.localRotation_});
    node.setPositionAndRotation(position, rotation);
}

void Runtime::restorePresentedPoses() {
    // Backwards, so a node placed twice, or placed with a parent placed before it, ends exactly
    // where it was: the stored local values are written back unchanged, not recomputed.
    for (auto it = presented_.rbegin(); it != presented_.rend(); ++it) {
        // Empty if the node was destroyed while it was being presented; there is nothing to put
        // back then.
        Node* node = it->node.get();
        if (!node) continue;
        node->localPosition_ = it->localPosition;
        node->localRotation_ = it->localRotation;
        // The local fields are written directly, so the cached world pose has to be invalidated by
        // hand.
        node->markWorldDirty();
    }
    presented_.clear();
    // Called only after the whole list is restored, and also when nothing was placed, so each
    // placeForPresent() that returned normally is followed by a presentEnded().
    for (PresentPoser* poser : posers_)
        poser->presentEnded(*this);
}

void Runtime::fixedStep() {
    TimeState& t = time_;
    // Components enabled during the previous step start before this one.
    startPending();
    // Advanced after the pending starts, so an onStart run there still reads the previous step's
    // fixedTime and sees inFixedStep false.
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    runHook("physicsStep", StepHook::PhysicsStep, [](Component& c) { c.physicsStep(); });
    for (const auto& s : services_)
        s->fixedStep(*this, t.fixedDeltaTime);
    // After the world has moved the bodies and delivered the contacts, still inside the step.
    runHook("afterPhysicsStep", StepHook::AfterPhysicsStep, [](Component& c) { c.afterPhysicsStep(); });
    t.inFixedStep = false;
}

template <class Hook>
void Runtime::runHook(const char* what, StepHook kind, Hook hook) {
    // Components that join during the phase run from the next phase on. The guard sits outside
    // the loop so the common path costs nothing; after a failure the walk resumes at the next.
    StepList& list = stepLists_[static_cast<std::size_t>(kind)];
    list.settle();
    if (hookTimes_) {
        runHookTimed(what, kind, hook);
        return;
    }
    const std::size_t n = list.size();
    // Declared outside the try, so a catch block still knows which entry threw. Stepping past it
    // there keeps the same component from being called again in this phase.
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                // An entry can be null and is passed over.
                if (Component* c = list.at(i)) hook(*c);
            }
        } catch (const std::exception& e) {
            hook::reportFailure(what, list.at(i), e.what());
            ++i;
        } catch (...) {
            hook::reportFailure(what, list.at(i), "an unknown exception");
            ++i;
        }
    }
}

template <class Hook>
void Runtime::runHookTimed(const char* what, StepHook kind, Hook hook) {
    using Clock = std::chrono::steady_clock;
    const StepList& list = stepLists_[static_cast<std::size_t>(kind)];
    const std::size_t n = list.size();
    Clock::time_point mark = Clock::now();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.at(i);
        if (!c) continue;
        // Taken before the call: type_info objects live as long as the program, so the time can be
        // booked without touching the component again.
        const std::type_info& type = typeid(*c);
        try {
            hook(*c);
        } catch (const std::exception& e) {
            hook::reportFailure(what, c, e.what());
        } catch (...) {
            hook::reportFailure(what, c, "an unknown exception");
        }
        const Clock::time_point now = Clock::now();
        hookTimes_->add(type, kind, std::chrono::duration<double>(now - mark).count());
        mark = now;
    }
}

void Runtime::startPending() {
    // Starts run by execution order, then first enabling. Starting may enable more components;
    // they start in this same pass, after the code that enabled them has returned.
    while (!pendingStart_.empty()) {
        // starting_ is empty here, so the swap leaves pendingStart_ empty. Components enabled by
        // the hooks below are queued there without disturbing the walk over starting_, and the
        // outer loop picks them up.
        starting_.swap(pendingStart_);
        // Components added outside a build are readied here, a whole tree at a time, before any
        // of these starts runs.
        for (const Ref<Component>& ref : starting_) {
            if (Component* c = ref.get(); c && !c->ready_) readyTree(*c->node()->topmost());
        }
        // Sorted only after the ready walk, whose hooks may destroy components. Two destroyed
        // entries compare as equal, which keeps the ordering valid for std::sort.
        std::sort(starting_.begin(), starting_.end(), [](const Ref<Component>& ra, const Ref<Component>& rb) {
            const Component* a = ra.get();
            const Component* b = rb.get();
            if (!a || !b) return a && !b;  // the destroyed go last, in any order
            return StepList::runsBefore(*a, *b);
        });
        for (const Ref<Component>& ref : starting_) {
            if (Component* c = ref.get()) {
                // Cleared whether or not the start succeeds. A component that was disabled
                // meanwhile is turned down by startNow() and can be queued again when it is next
                // enabled.
                c->pendingStart_ = false;
                startNow(*c);
            }
        }
        starting_.clear();
    }
}

void Runtime::startNow(Component& c) {
    // A component whose node is already being destroyed never starts.
    if (c.started_ || !c.isActiveAndEnabled() || c.node()->destroyPending()) return;
    if (!c.ready_) readyTree(*c.node()->topmost());
    if (c.started_ || !c.isActiveAndEnabled() || c.node()->destroyPending())
        return;  // its tree's onReady changed that
    // Set before the hook, so a component that disables and re-enables itself in onStart goes
    // straight to its step lists and isn't queued for a second start.
    c.started_ = true;
    guardedCall(&c, "onStart", [&c] { c.onStart(); });
    // onStart may have disabled the component. If it was already listed during the hook, list()
    // returns at once.
    if (c.isActiveAndEnabled()) list(c);
}

void Runtime::componentEnabled(Component& c) {
    for (const auto& s : services_)
        s->componentEnabled(*this, c);
    // Zero means never enabled. The number, the execution order and the hook mask are fixed at the
    // first enabling: the third component enabled gets 3 and keeps it when it is disabled and
    // enabled again.
    if (c.enableSeq_ == 0) {
        c.enableSeq_ = ++enableCount_;
        c.order_ = c.executionOrder();
        c.stepHooks_ = stepHooksOf(typeid(c));
    }
    if (!c.started_) {
        // Guards against a second queue entry when a component is switched off and on again before
        // its start.
        if (!c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStart_.emplace_back(&c);
        }
        return;
    }
    list(c);
}

void Runtime::list(Component& c) {
    if (c.listed_) return;
    c.listed_ = true;
    ++liveCount_;
    // stepHooks_ has one bit per step hook. A component joins only the lists whose bit is set, so
    // the phases don't call hooks its class lacks.
    for (std::size_t h = 0; h < kStepHookCount; ++h) {
        if (c.stepHooks_ & stepHookBit(static_cast<StepHook>(h))) stepLists_[h].join(c);
    }
}

void Runtime::componentDisabled(Component& c) {
    for (const auto& s : services_)
        s->componentDisabled(*this, c);
    // A component still waiting for its start isn't listed. Its queue entry stays, and startNow()
    // checks its state when the turn comes.
    if (!c.listed_) return;
    for (StepList& list : stepLists_)
        list.leave(c);
    c.listed_ = false;
    --liveCount_;
}

void Runtime::componentDestroyed(Component& c) {
    // Services are told here even if the component was not listed.
    componentDisabled(c);
}

// ---------------------------------------------------------------------------------------------
// Application state

template <class Hook>
void Runtime::deliverToActive(const char* what, Hook hook) {
    // Collected first: the hooks may change the scene they are found in.
    Busy busy(this);
    receivers_.clear();
    forEachSceneNode([&](Node& n) {
        if (!n.activeInHierarchy()) return;
        for (const auto& c : n.components()) {
            if (c->isActiveAndEnabled()) receivers_.emplace_back(c.get());
        }
    });
    // The references are weak and the state is tested again, so a component that an earlier hook
    // destroyed or disabled is skipped.
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].get();
        if (c && c->isActiveAndEnabled()) guardedCall(c, what, [&] { hook(*c); });
    }
    receivers_.clear();
}

void Runtime::setApplicationFocus(bool focused) {
    if (focused == focused_) return;
    // Stored before delivery, so a hook that asks applicationFocused() gets the new value.
    focused_ = focused;
    Context::Enter enter(*this);
    deliverToActive("onApplicationFocus", [focused](Component& c) { c.onApplicationFocus(focused); });
}

void Runtime::setApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Context::Enter enter(*this);
    deliverToActive("onApplicationPause", [paused](Component& c) { c.onApplicationPause(paused); });
}

// ---------------------------------------------------------------------------------------------
// Services

void Runtime::reportSingle(std::size_t type, const char* mangledName, std::size_t count) const {
    // `type` is an index from nextServiceTypeIndex(). The flag is shared by single() and
    // singleIfAny(), so a type is reported once whichever of them finds the fault first.
    if (singleReported_.size() <= type) singleReported_.resize(type + 1, false);
    if (singleReported_[type]) return;
    singleReported_[type] = true;
    int status = 0;
    char* readable = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : mangledName;
    // __cxa_demangle allocates its result with malloc, so it is released with free, after the name
    // has been copied. If demangling fails, the mangled name is used.
    std::free(readable);
    if (count == 0) {
        log::warn("The scene has no live {}, which it needs one of", name);
    } else {
        log::warn("The scene has {} live {} where one is expected; the first enabled is used", count, name);
    }
}

std::size_t Runtime::nextServiceTypeIndex() {
    // One counter for the whole process: a type has the same index in every runtime, and each
    // runtime sizes its own tables to fit. Being atomic, it hands out distinct numbers even to
    // several threads.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void* Runtime::findService(std::size_t type, void* (*cast)(Service*)) const {
    void* found = nullptr;
    for (const auto& s : services_) {
        // `cast` returns the address of the T itself, not of the Service base, which is what makes
        // the caller's static_cast from void* back to T* valid.
        if ((found = cast(s.get()))) break;
    }
    if (serviceCache_.size() <= type) serviceCache_.resize(type + 1);
    // A miss is remembered as well, so asking for an absent service searches only once.
    // addService() clears the cache, so a service added later is found.
    serviceCache_[type] = {found, true};
    return found;
}

// ---------------------------------------------------------------------------------------------
// Destroy

void Runtime::destroy(Node& node, float delay) {
    // The first request wins: a later one is ignored, even with a shorter delay.
    if (node.destroyPending_) return;
    node.destroyPending_ = true;
    destroys_.push_back({node.id(), time_.now() + std::max(delay, 0.0f), true});
}

void Runtime::destroy(Component& component, float delay) {
    // Several requests for one component may be queued; flushDestroys() skips those that find it
    // gone. A negative delay counts as zero.
    destroys_.push_back({component.id(), time_.now() + std::max(delay, 0.0f), false});
}

void Runtime::flushDestroys() {
    Busy busy(this);
    // Destroy hooks may destroy more; keep going until nothing due is left.
    while (true) {
        dueDestroys_.clear();
        // Moves the due entries to the tail. At time 10, entries due at 9.5 and 10 are taken and
        // one due at 12 stays. std::partition doesn't preserve order, so destroys in one batch
        // must not rely on the order they were asked for.
        auto notDue = std::partition(destroys_.begin(), destroys_.end(),
                                     [this](const PendingDestroy& d) { return d.due > time_.time; });
        // Copied out before any hook runs, because hooks may append to destroys_.
        dueDestroys_.assign(notDue, destroys_.end());
        destroys_.erase(notDue, destroys_.end());
        if (dueDestroys_.empty()) return;
        for (const PendingDestroy& d : dueDestroys_) {
            // Resolved by id at the last moment: the target may have gone with its node earlier in
            // this batch.
            Object* o = Object::resolve(d.target);
            if (!o) continue;
            if (d.isNode) {
                static_cast<Node*>(o)->destroyNow();
                continue;
            }
            auto* c = static_cast<Component*>(o);
            if (c->destroyed_) continue;
            Node* owner = c->node();
            c->runDestroyHooks();
            auto& list = owner->components_;
            // Searched for only after the hooks, which may have changed the owner's component
            // list.
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Runtime::registerScene(std::string name, SceneFactory factory, SceneBuildFactory piecewise) {
    // Registering a name again replaces its earlier factories.
    factories_[std::move(name)] = {std::move(factory), std::move(piecewise)};
}

void Runtime::setLoadClock(std::function<double()> clock) {
    // An empty function brings back the default clock, so loadClock_ can always be called.
    loadClock_ = clock ? std::move(clock) : std::function<double()>(monotonicSeconds);
}

std::unique_ptr<Scene> Runtime::buildBlocking(const std::string& name) {
    // at() throws for an unknown name, so callers pass only names that went through hasScene().
    return factories_.at(name).build(name);
}

bool Runtime::hasScene(std::string_view name) const {
    return factories_.count(std::string(name)) > 0;
}

const std::string& Runtime::activeSceneName() const {
    return active_->name();
}

bool Runtime::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        log::error("Scene '{}' couldn't be loaded because it is not registered", name);
        return false;
    }
    if (inFrame_ || busy_ > 0) {
        if (!pendingBlockingLoad_.empty() && pendingBlockingLoad_ != name) {
            log::warn("Scene '{}' is loaded instead of '{}', which was asked for earlier in the same frame",
                      name, pendingBlockingLoad_);
        }
        pendingBlockingLoad_ = std::string(name);
        // True means the request was accepted. The scene is built later, and a failure then no
        // longer reaches this caller.
        return true;
    }
    // Built while the old scene is still active, so a failed build leaves the current scene as it
    // was.
    std::unique_ptr<Scene> scene = buildBlocking(std::string(name));
    if (!scene) return false;
    replaceActiveScene(std::move(scene));
    return true;
}

std::shared_ptr<SceneLoadOperation> Runtime::makeFailedLoad(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = std::string(name);
    // Already done, so a caller that polls isDone() doesn't wait forever; failed() tells it apart
    // from a finished load.
    op->done_ = true;
    op->failed_ = true;
    return op;
}

std::shared_ptr<SceneLoadOperation> Runtime::loadSceneAsync(std::string_view name) {
    if (!hasScene(name)) {
        log::error("Scene '{}' couldn't be loaded because it is not registered", name);
        return makeFailedLoad(name);
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = std::string(name);
    // Nothing is built yet: work starts at the loading point of a frame.
    loads_.push_back(op);
    return op;
}

void Runtime::advanceLoading() {
    if (!pendingBlockingLoad_.empty()) {
        const std::string name = std::move(pendingBlockingLoad_);
        pendingBlockingLoad_.clear();
        if (std::unique_ptr<Scene> scene = buildBlocking(name)) replaceActiveScene(std::move(scene));
        // Background loads pause for this frame but stay queued; one that finishes later still
        // replaces the scene loaded here.
        return;
    }
    if (loads_.empty()) return;
    // Only the oldest background load advances; the others wait their turn.
    std::shared_ptr<SceneLoadOperation> op = loads_.front();
    stepBackgroundLoad(*op);
    // A failed load is done too, so it leaves the queue and the next one gets its turn.
    if (op->done_) loads_.pop_front();
}

// Each call does one stage: build, or a slice of it, then activation. Even a scene built in a
// single call is activated in a later frame at the earliest.
void Runtime::stepBackgroundLoad(SceneLoadOperation& op) {
    auto fail = [&op] { op.done_ = op.failed_ = true; };
    if (!op.built_) {
        const SceneEntry& entry = factories_.at(op.sceneName_);
        if (!entry.piecewise) {
            op.built_ = entry.build(op.sceneName_);
            if (!op.built_) return fail();
            op.progress_ = 0.9f;
            return;
        }
        if (!op.build_ && !(op.build_ = entry.piecewise(op.sceneName_))) return fail();
        // The budget carries an absolute deadline: a clock reading of 12.000 with the default
        // budget gives 12.004.
        const BuildBudget budget{&loadClock_, loadClock_() + loadBudget_};
        const bool finished = op.build_->step(budget);
        // Building fills the first 0.9 of the progress, so a half-finished build shows 0.45. The
        // max keeps the value from falling if the builder reports less than before.
        op.progress_ = std::max(op.progress_, 0.9f * std::clamp(op.build_->progress(), 0.0f, 1.0f));
        if (!finished) return;
        op.built_ = op.build_->take();
        op.build_.reset();
        if (!op.built_) return fail();
        op.progress_ = 0.9f;
        return;
    }
    // While activation is held back, this operation stays at the front and the loads behind it
    // don't advance.
    if (!op.allowSceneActivation) return;
    replaceActiveScene(std::move(op.built_));
    op.progress_ = 1.0f;
    op.done_ = true;
}

void Runtime::replaceActiveScene(std::unique_ptr<Scene> scene) {
    // Loads asked for by hooks of either scene wait until the new scene is live and the services
    // have been told.
    Busy busy(this);
    // The old scene's destroy hooks run while it is still the active one, so lookups they make
    // work on it.
    if (active_) active_->destroyAll();
    active_ = std::move(scene);
    active_->goLive(*this);
    for (const auto& s : services_)
        s->sceneActivated(*this);
}

Scene& Runtime::activate(std::unique_ptr<Scene> scene) {
    replaceActiveScene(std::move(scene));
    return *active_;
}

void Runtime::keepAcrossLoads(Node& node) {
    Node* root = &node;
    while (root->parent())
        root = root->parent();
    if (root->scene() == persistent_.get()) return;
    // Detaching hands over ownership of the whole tree; a null result means no scene owned it.
    std::unique_ptr<Node> owned = root->detach();
    if (!owned) {
        log::warn("keepAcrossLoads: node '{}' is not in a scene", node.name());
        return;
    }
    // Moving between two live scenes keeps the node active: no hooks run.
    persistent_->roots_.push_back(std::move(owned));
    root->setSceneRecursive(persistent_.get());
}

// ---------------------------------------------------------------------------------------------
// Lookups

Node* Runtime::find(std::string_view path) const {
    // When both scenes have a node at this path, the active scene's node wins.
    if (Node* n = active_->find(path)) return n;
    return persistent_->find(path);
}

Node* Runtime::findWithTag(std::string_view tag) const {
    Node* found = nullptr;
    forEachSceneNode([&](Node& n) {
        // The walk can't be stopped early, so after the first match the remaining nodes are only
        // passed over. Inactive nodes are not found.
        if (!found && n.activeInHierarchy() && n.compareTag(tag)) found = &n;
    });
    return found;
}

}  // namespace engine
