#pragma once
// The frame loop and everything that lives for a run: time, the active scene and the nodes kept
// across loads, the scene registry and loader, the scheduler, deferred destroys and services.
//
// One frame: services' beginFrame (input) -> each fixed step: start pending components,
// physicsStep hooks, services' fixedStep (world step and contact dispatch), afterPhysicsStep
// hooks -> start pending ->
// update -> delayed calls and sequences -> afterUpdate -> scene loading advances -> presented
// poses placed -> services' present (render, audio) -> own poses back -> deferred destroys.
// docs/architecture.md has the details.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Context.h"
#include "engine/core/HookTimes.h"
#include "engine/core/LiveList.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneBuild.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Service.h"
#include "engine/core/StepList.h"
#include "engine/core/Time.h"

namespace engine {

/// How long the phases of one frame took, in seconds. Measured only while a consumer (the live
/// inspector) has asked for it; otherwise the frame reads no clock at all.
struct FramePhaseTimes {
    static constexpr std::size_t kMaxServices = 8;
    double input = 0.0;                          ///< services' beginFrame
    double physics = 0.0;                        ///< the fixed steps: step hooks and the world step
    double update = 0.0;                         ///< update, delayed calls, afterUpdate and scene loading
    std::array<double, kMaxServices> present{};  ///< each service's present, in service order
    std::array<const Service*, kMaxServices> presentService{};
};

/// A service that shows nodes somewhere else while a frame is presented: the physics service
/// shows bodies between their last two steps. Found when the service is added.
class PresentPoser {
public:
    virtual ~PresentPoser() = default;
    /// After afterUpdate and scene loading, before the first service's present: place nodes with
    /// Runtime::presentAt.
    virtual void placeForPresent(Runtime& runtime) = 0;
    /// Every node placed for this frame is back at its own pose (its pose version has moved on).
    virtual void presentEnded(Runtime& runtime) = 0;
};

/// Builds a scene (not yet live) for a registered name; returns nullptr after logging the
/// errors when the scene cannot be built. A scene with an error never half-loads.
using SceneFactory = std::function<std::unique_ptr<Scene>(std::string_view name)>;

/// A background scene load. Progress rises to 0.9 while the scene is built and stops there while
/// activation is held back.
class SceneLoadOperation final : public AsyncOperation {
public:
    float progress() const override { return progress_; }
    bool isDone() const override { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    /// When false, the loaded scene waits at progress 0.9 until it is set to true.
    bool allowSceneActivation = true;

private:
    friend class Runtime;
    std::string sceneName_;
    std::unique_ptr<SceneBuild> build_;
    std::unique_ptr<Scene> built_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime game code runs in: the one running a frame or tearing down right now, else the
    /// most recently constructed one still alive.
    static Runtime* current();

    /// Counts the operations under way that walk or run hooks (frame, activity changes, adding
    /// components, destroys). A blocking load asked for meanwhile waits until the outermost one
    /// ends, so no walk ever sees its scene freed under it.
    class Busy {
    public:
        explicit Busy(Runtime* runtime);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Runtime* runtime_;
    };

    // Time.
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    /// Runs one whole frame that lasted `unscaledDelta` real seconds.
    void frame(float unscaledDelta);
    bool inFrame() const { return inFrame_; }
    /// Every later frame writes its phase times into `out` (null stops measuring).
    void measurePhases(FramePhaseTimes* out) { phaseTimes_ = out; }
    /// Every later step hook adds its time to `into`, per component type (null stops measuring).
    void measureHooks(HookTimes* into) { hookTimes_ = into; }

    // Scenes.
    /// Registers a scene. With a piecewise builder, background loads build it over several
    /// frames within the scene-load budget; without one, in the frame they start.
    void registerScene(std::string name, SceneFactory factory, SceneBuildFactory piecewise = {});
    /// Time a background load may spend building per frame, in seconds (default 4 ms).
    double sceneLoadBudget() const { return loadBudget_; }
    void setSceneLoadBudget(double seconds) { loadBudget_ = seconds > 0.0 ? seconds : 0.0; }
    /// The clock the budget is measured on, in seconds (default: a monotonic wall clock).
    void setLoadClock(std::function<double()> clock);
    bool hasScene(std::string_view name) const;
    Scene* activeScene() const { return active_.get(); }
    const std::string& activeSceneName() const;
    /// Where the nodes kept across loads live.
    Scene& persistentScene() { return *persistent_; }
    /// Replaces the active scene by a fresh copy of `name`: at once outside a frame, at the
    /// frame's loading point inside one, and after the outermost hook or activity change when
    /// called from one outside a frame. A second request before the load happens wins, with a
    /// warning naming both. An unregistered name logs an error and changes nothing.
    bool loadScene(std::string_view name);
    /// Loads `name` in the background, replacing the active scene when done and allowed.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    /// Makes `scene` the active scene now (tests and tools that build scenes in code).
    Scene& activate(std::unique_ptr<Scene> scene);
    /// Moves the root of `node`'s tree to the set of nodes that survive scene loads.
    void keepAcrossLoads(Node& node);

    // Lookups over the active scene, then the kept nodes.
    Node* find(std::string_view path) const;
    Node* findWithTag(std::string_view tag) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        T* found = nullptr;
        forEachSceneNode([&](Node& n) {
            if (found || (!includeInactive && !n.activeInHierarchy())) return;
            found = n.getComponent<T>();
        });
        return found;
    }
    template <class T>
    void findAll(std::vector<T*>& out, bool includeInactive = false) const {
        forEachSceneNode([&](Node& n) {
            if (includeInactive || n.activeInHierarchy()) n.getComponents(out);
        });
    }
    template <class Fn>
    void forEachSceneNode(Fn&& fn) const {
        if (active_) active_->forEachNode(fn);
        persistent_->forEachNode(fn);
    }

    // Destroy.
    void destroy(Node& node, float delay = 0.0f);
    void destroy(Component& component, float delay = 0.0f);
    /// Runs every due destroy now (the end-of-frame step; tests call it between frames).
    void flushDestroys();

    // Application state, delivered to every active and enabled component when it changes.
    /// The window gained or lost the input focus: onApplicationFocus(focused).
    void setApplicationFocus(bool focused);
    /// The application was paused (minimised, hidden, in the background) or resumed:
    /// onApplicationPause(paused).
    void setApplicationPaused(bool paused);
    bool applicationFocused() const { return focused_; }
    bool applicationPaused() const { return paused_; }

    // Services.
    template <class T>
    T* addService(std::unique_ptr<T> service) {
        T* raw = service.get();
        if (auto* poser = dynamic_cast<PresentPoser*>(raw)) posers_.push_back(poser);
        services_.push_back(std::move(service));
        serviceCache_.clear();
        return raw;
    }
    /// The one live (enabled and active) T of this runtime: the front for a scene's singletons
    /// (the agent manager, the trackable register...). T keeps a LiveEntry<T>, joined in its
    /// onEnable. None or several is a scene fault, warned about once per type and runtime; with
    /// several the first enabled is handed back, with none nullptr. No allocation.
    template <class T>
    T* single() const {
        std::size_t count = 0;
        T* first = firstLive<T>(count);
        if (count != 1) reportSingle(serviceTypeIndex<T>(), typeid(T).name(), count);
        return first;
    }
    /// Like single(), for callers to whom none is an expected answer: only several is warned about.
    template <class T>
    T* singleIfAny() const {
        std::size_t count = 0;
        T* first = firstLive<T>(count);
        if (count > 1) reportSingle(serviceTypeIndex<T>(), typeid(T).name(), count);
        return first;
    }
    /// The process-wide object of type T the app or a harness registered (the player store, the
    /// content library), or nullptr. Game code reaches it through its component's runtime.
    template <class T>
    T* ambient() const {
        return Context::ambient<T>();
    }

    /// The service of type T (the first added that is one), or nullptr; looked up once per type.
    template <class T>
    T* service() const {
        const std::size_t type = serviceTypeIndex<T>();
        if (type < serviceCache_.size() && serviceCache_[type].known)
            return static_cast<T*>(serviceCache_[type].service);
        return static_cast<T*>(findService(type, [](Service* s) -> void* { return dynamic_cast<T*>(s); }));
    }

    /// Shows `node` at this world pose while the frame is presented; afterwards its own local pose
    /// is back bit for bit, so game code never sees the presented one. Only from placeForPresent.
    void presentAt(Node& node, const glm::vec3& position, const glm::quat& rotation);

    Scheduler& scheduler() { return scheduler_; }
    std::size_t liveComponentCount() const { return liveCount_; }

private:
    friend class Node;
    friend class Component;
    friend class Scene;

    // Component bookkeeping, called by Node and Component.
    void componentEnabled(Component& c);
    void componentDisabled(Component& c);
    void componentDestroyed(Component& c);
    void startPending();
    /// Starts `c` now if it is waiting for its start and may start.
    void startNow(Component& c);
    void list(Component& c);
    template <class Hook>
    void runHook(const char* what, StepHook kind, Hook hook);
    /// runHook while hook times are measured: one clock read per call.
    template <class Hook>
    void runHookTimed(const char* what, StepHook kind, Hook hook);
    void fixedStep();
    void placePresentedPoses();
    void restorePresentedPoses();
    template <class Hook>
    void deliverToActive(const char* what, Hook hook);
    void busyEnded();

    /// The first enabled live T of this runtime (nullptr when none); `count` is how many there are.
    template <class T>
    T* firstLive(std::size_t& count) const {
        T* first = nullptr;
        count = 0;
        for (T* item : LiveList<T>::items()) {
            if (item->runtime() != this) continue;
            ++count;
            if (!first || enabledBefore(*item, *first)) first = item;
        }
        return first;
    }
    static std::size_t nextServiceTypeIndex();
    template <class T>
    static std::size_t serviceTypeIndex() {
        static const std::size_t index = nextServiceTypeIndex();
        return index;
    }
    void* findService(std::size_t type, void* (*cast)(Service*)) const;
    static bool enabledBefore(const Component& a, const Component& b) { return a.enableSeq_ < b.enableSeq_; }
    void reportSingle(std::size_t type, const char* mangledName, std::size_t count) const;

    void advanceLoading();
    /// One frame's work on the oldest background load: building, then activation when allowed.
    void stepBackgroundLoad(SceneLoadOperation& op);
    std::unique_ptr<Scene> buildBlocking(const std::string& name);
    void replaceActiveScene(std::unique_ptr<Scene> scene);
    std::shared_ptr<SceneLoadOperation> makeFailedLoad(std::string_view name);

    struct PendingDestroy {
        ObjectId target;
        double due = 0.0;
        bool isNode = false;
    };

    TimeState time_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    struct SceneEntry {
        SceneFactory build;
        SceneBuildFactory piecewise;
    };
    std::unordered_map<std::string, SceneEntry> factories_;
    double loadBudget_ = 0.004;
    std::function<double()> loadClock_;
    std::string pendingBlockingLoad_;
    std::deque<std::shared_ptr<SceneLoadOperation>> loads_;

    /// One list per step hook, of the listed components whose class overrides it.
    std::array<StepList, kStepHookCount> stepLists_{
        StepList(StepHook::PhysicsStep), StepList(StepHook::AfterPhysicsStep), StepList(StepHook::Update),
        StepList(StepHook::AfterUpdate)};
    std::size_t liveCount_ = 0;  ///< components started, enabled and listed
    std::uint64_t enableCount_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> starting_;
    std::vector<Ref<Component>> receivers_;
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> dueDestroys_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<Service>> services_;
    std::vector<PresentPoser*> posers_;
    /// Nodes placed for the present under way, with the local pose each had before.
    struct PresentedNode {
        Ref<Node> node;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<PresentedNode> presented_;
    bool placing_ = false;
    FramePhaseTimes* phaseTimes_ = nullptr;
    HookTimes* hookTimes_ = nullptr;
    struct CachedService {
        void* service = nullptr;  ///< the T* of the type the slot is for
        bool known = false;
    };
    mutable std::vector<CachedService> serviceCache_;
    mutable std::vector<bool> singleReported_;  ///< by type index: single() warned about it
    double fixedAccumulator_ = 0.0;
    int busy_ = 0;
    bool inFrame_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

}  // namespace engine
