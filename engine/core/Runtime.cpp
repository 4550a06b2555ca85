#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

Runtime* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;

}  // namespace

Runtime::Runtime() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), previous_(g_current) {
    g_current = this;
    active_ = std::make_unique<Scene>("");
    active_->goLive(*this);
    persistent_->goLive(*this);
    live_.reserve(1024);
}

Runtime::~Runtime() {
    if (active_) active_->destroyAll();
    persistent_->destroyAll();
    flushDestroys();
    services_.clear();
    g_current = previous_;
}

Runtime* Runtime::current() {
    return g_current;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::frame(float unscaledDelta) {
    inFrame_ = true;
    TimeState& t = time_;
    t.unscaledDeltaTime = unscaledDelta;
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.realtimeSinceStartup += unscaledDelta;
    ++t.frameCount;

    for (const auto& s : services_)
        s->beginFrame(*this);
    startPending();

    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    while (t.timeScale > 0.0f && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime &&
           steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        runHook("physicsStep", [](Component& c) { c.physicsStep(); });
        for (const auto& s : services_)
            s->fixedStep(*this, t.fixedDeltaTime);
        t.inFixedStep = false;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, double(t.fixedDeltaTime));

    startPending();
    runHook("update", [](Component& c) { c.update(); });
    scheduler_.tick(t);
    runHook("afterUpdate", [](Component& c) { c.afterUpdate(); });
    advanceLoading();
    for (const auto& s : services_)
        s->present(*this);
    flushDestroys();
    inFrame_ = false;
}

template <class Hook>
void Runtime::runHook(const char* what, Hook hook) {
    // Components that join during the phase run from the next phase on. An exception escaping
    // one component is logged and the phase goes on with the next; the try block sits outside
    // the loop so the common path costs nothing.
    const std::size_t n = live_.size();
    std::size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                if (Component* c = live_[i]) hook(*c);
            }
        } catch (const std::exception& e) {
            reportHookFailure(what, live_[i], e.what());
            ++i;
        } catch (...) {
            reportHookFailure(what, live_[i], "an unknown exception");
            ++i;
        }
    }
    compactLive();
}

void Runtime::reportHookFailure(const char* what, Component* c, const char* message) {
    const Node* n = c ? c->node() : nullptr;
    log::error("{} of a component on {} failed: {}", what, n ? n->path() : "?", message);
}

void Runtime::compactLive() {
    if (!liveHasHoles_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (Component* c = live_[i]) {
            c->liveIndex_ = static_cast<int>(out);
            live_[out++] = c;
        }
    }
    live_.resize(out);
    liveHasHoles_ = false;
}

void Runtime::startPending() {
    // Starting may enable more components; they start in this same pass, after the code that
    // enabled them has returned.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c) continue;
        c->pendingStart_ = false;
        // A component whose node is already being destroyed never starts.
        if (c->started_ || !c->isActiveAndEnabled() || c->node()->destroyPending()) continue;
        c->started_ = true;
        try {
            c->onStart();
        } catch (const std::exception& e) {
            reportHookFailure("onStart", c, e.what());
        } catch (...) {
            reportHookFailure("onStart", c, "an unknown exception");
        }
        if (c->isActiveAndEnabled() && c->liveIndex_ < 0) {
            c->liveIndex_ = static_cast<int>(live_.size());
            live_.push_back(c);
            ++liveCount_;
        }
    }
    pendingStart_.clear();
}

void Runtime::componentEnabled(Component& c) {
    for (const auto& s : services_)
        s->componentEnabled(*this, c);
    if (!c.started_) {
        if (!c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStart_.emplace_back(&c);
        }
        return;
    }
    if (c.liveIndex_ < 0) {
        c.liveIndex_ = static_cast<int>(live_.size());
        live_.push_back(&c);
        ++liveCount_;
    }
}

void Runtime::componentDisabled(Component& c) {
    for (const auto& s : services_)
        s->componentDisabled(*this, c);
    if (c.liveIndex_ >= 0) {
        live_[c.liveIndex_] = nullptr;
        c.liveIndex_ = -1;
        liveHasHoles_ = true;
        --liveCount_;
    }
}

void Runtime::componentDestroyed(Component& c) {
    componentDisabled(c);
}

// ---------------------------------------------------------------------------------------------
// Destroy

void Runtime::destroy(Node& node, float delay) {
    if (node.destroyPending_) return;
    node.destroyPending_ = true;
    destroys_.push_back({node.id(), time_.time + std::max(delay, 0.0f), true});
}

void Runtime::destroy(Component& component, float delay) {
    destroys_.push_back({component.id(), time_.time + std::max(delay, 0.0f), false});
}

void Runtime::flushDestroys() {
    // Destroy hooks may destroy more; keep going until nothing due is left.
    while (true) {
        dueDestroys_.clear();
        auto notDue = std::partition(destroys_.begin(), destroys_.end(),
                                     [this](const PendingDestroy& d) { return d.due > time_.time; });
        dueDestroys_.assign(notDue, destroys_.end());
        destroys_.erase(notDue, destroys_.end());
        if (dueDestroys_.empty()) return;
        for (const PendingDestroy& d : dueDestroys_) {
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
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Runtime::registerScene(std::string name, SceneFactory factory) {
    factories_[std::move(name)] = std::move(factory);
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
    if (inFrame_) {
        pendingBlockingLoad_ = std::string(name);
        return true;
    }
    std::unique_ptr<Scene> scene = factories_.at(std::string(name))(name);
    if (!scene) return false;
    replaceActiveScene(std::move(scene));
    return true;
}

std::shared_ptr<SceneLoadOperation> Runtime::makeFailedLoad(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = std::string(name);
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
    loads_.push_back(op);
    return op;
}

void Runtime::advanceLoading() {
    if (!pendingBlockingLoad_.empty()) {
        const std::string name = std::move(pendingBlockingLoad_);
        pendingBlockingLoad_.clear();
        if (std::unique_ptr<Scene> scene = factories_.at(name)(name)) replaceActiveScene(std::move(scene));
        return;
    }
    if (loads_.empty()) return;
    // One step of the oldest background load per frame: build, then activate when allowed.
    SceneLoadOperation& op = *loads_.front();
    if (!op.built_) {
        op.built_ = factories_.at(op.sceneName_)(op.sceneName_);
        if (!op.built_) {
            op.done_ = op.failed_ = true;
            loads_.pop_front();
            return;
        }
        op.progress_ = 0.9f;
        return;
    }
    if (!op.allowSceneActivation) return;
    std::shared_ptr<SceneLoadOperation> keep = loads_.front();
    loads_.pop_front();
    replaceActiveScene(std::move(op.built_));
    op.progress_ = 1.0f;
    op.done_ = true;
}

void Runtime::replaceActiveScene(std::unique_ptr<Scene> scene) {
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
    if (Node* n = active_->find(path)) return n;
    return persistent_->find(path);
}

Node* Runtime::findWithTag(std::string_view tag) const {
    Node* found = nullptr;
    forEachSceneNode([&](Node& n) {
        if (!found && n.activeInHierarchy() && n.compareTag(tag)) found = &n;
    });
    return found;
}

}  // namespace engine
