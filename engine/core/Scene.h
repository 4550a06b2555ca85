#pragma once
// A set of root nodes loaded together. The runtime keeps the active scene and the scene of the
// nodes kept across loads; a scene being built in the background is not live until activated.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool live() const { return live_; }
    Runtime* runtime() const { return runtime_; }

    std::size_t rootCount() const { return roots_.size(); }
    Node* root(std::size_t i) const { return roots_[i].get(); }
    Node* createRoot(std::string name);
    /// Adds a detached node as a root; when the scene is live its components activate at once.
    Node* addRoot(std::unique_ptr<Node> node);
    /// Node by path from this scene's root: "/Canvas/PauseMenu" or "Canvas/PauseMenu".
    Node* find(std::string_view path) const;
    /// Calls `fn` for every node, depth-first in sibling order.
    template <class Fn>
    void forEachNode(Fn&& fn) const {
        for (const auto& r : roots_)
            visit(*r, fn);
    }

private:
    friend class Node;
    friend class Runtime;

    template <class Fn>
    static void visit(Node& n, Fn& fn) {
        fn(n);
        for (std::size_t i = 0; i < n.childCount(); ++i)
            visit(*n.child(i), fn);
    }
    std::unique_ptr<Node> takeRoot(Node* node);
    /// Makes the scene live inside `runtime`: create and enable hooks run top-down.
    void goLive(Runtime& runtime);
    void destroyAll();

    std::string name_;
    NodeList roots_;
    Runtime* runtime_ = nullptr;
    bool live_ = false;
};

}  // namespace engine
