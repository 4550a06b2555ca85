#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Ready.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    roots_.clear();
}

Node* Scene::createRoot(std::string name) {
    return addRoot(std::make_unique<Node>(std::move(name)));
}

Node* Scene::addRoot(std::unique_ptr<Node> node) {
    Runtime::Busy busy(runtime_);
    Node* raw = node.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(node));
    raw->setSceneRecursive(this);
    raw->markWorldDirty();
    raw->refreshActivity();
    return raw;
}

Node* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

std::unique_ptr<Node> Scene::takeRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [node](const auto& r) { return r.get() == node; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::goLive(Runtime& runtime) {
    runtime_ = &runtime;
    live_ = true;
    // The scene's trees exist and their references are resolved: ready them before any create
    // hook runs. Ready hooks may add roots; those are copies, readied as they were made.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        readyTree(*roots_[i]);
    // Create hooks may move roots away (to the nodes kept across loads).
    Node::refreshEach(roots_);
}

void Scene::destroyAll() {
    // Disable hooks run for the whole scene first (children before parents); then each root
    // runs its destroy hooks (children before parents) and is freed, last root first.
    Runtime::Busy busy(runtime_);
    for (std::size_t i = 0; i < roots_.size(); ++i)
        Node::disableSubtree(*roots_[i]);
    while (!roots_.empty()) {
        Node* last = roots_.back().get();
        Node::destroyHooks(*last);
        // A destroy hook may have moved the root away (to the nodes kept across loads).
        if (!roots_.empty() && roots_.back().get() == last) roots_.pop_back();
    }
    live_ = false;
}

}  // namespace engine
