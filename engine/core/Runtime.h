#pragma once
// The frame loop and everything that lives for a run: time, the active scene and the nodes kept
// across loads, the scene registry and loader, the scheduler, deferred destroys and services.
//
// One frame: services' beginFrame (input) -> start pending components -> fixed steps
// (physicsStep hooks, services' fixedStep: world step and contact dispatch) -> start pending ->
// update -> delayed calls and sequences -> afterUpdate -> scene loading advances -> services'
// present (render, audio) -> deferred destroys.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace engine {

/// Builds a scene (not yet live) for a registered name; returns nullptr after logging the
/// errors when the scene cannot be built. A scene with an error never half-loads.
using SceneFactory = std::function<std::unique_ptr<Scene>(std::string_view name)>;

/// A background scene load. Progress stops at 0.9 while activation is held back.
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

    /// The runtime game code runs in (the most recently constructed live one).
    static Runtime* current();

    // Time.
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    /// Runs one whole frame that lasted `unscaledDelta` real seconds.
    void frame(float unscaledDelta);
    bool inFrame() const { return inFrame_; }

    // Scenes.
    void registerScene(std::string name, SceneFactory factory);
    bool hasScene(std::string_view name) const;
    Scene* activeScene() const { return active_.get(); }
    const std::string& activeSceneName() const;
    /// Where the nodes kept across loads live.
    Scene& persistentScene() { return *persistent_; }
    /// Replaces the active scene by a fresh copy of `name`: at once outside a frame, at the
    /// frame's loading point inside one. An unregistered name logs an error and changes nothing.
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

    // Services.
    template <class T>
    T* addService(std::unique_ptr<T> service) {
        T* raw = service.get();
        services_.push_back(std::move(service));
        return raw;
    }
    template <class T>
    T* service() const {
        for (const auto& s : services_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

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
    template <class Hook>
    void runHook(const char* what, Hook hook);
    static void reportHookFailure(const char* what, Component* c, const char* message);
    void compactLive();

    void advanceLoading();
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
    std::unordered_map<std::string, SceneFactory> factories_;
    std::string pendingBlockingLoad_;
    std::deque<std::shared_ptr<SceneLoadOperation>> loads_;

    std::vector<Component*> live_;
    std::size_t liveCount_ = 0;
    bool liveHasHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> dueDestroys_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<Service>> services_;
    Runtime* previous_ = nullptr;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
};

}  // namespace engine
