#pragma once
// A scene object: transform hierarchy (local and world pose), name, tag, layer, own active flag,
// children and components. A node owns its children and components; everything else refers to
// it through Ref<Node>. Active in the scene = own flag, every ancestor's flag, and membership in
// a live scene.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;

/// Owned child or root nodes, kept in the block pool.
using NodeList = std::vector<std::unique_ptr<Node>, PoolAllocator<std::unique_ptr<Node>>>;
using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // Identity.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides this subtree; enable/disable hooks run at once for components whose
    /// activity changes (onCreate first for those never created).
    void setActive(bool active);

    // Hierarchy.
    Node* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    Runtime* runtime() const;
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t i) const { return children_[i].get(); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// Creates a child node at the local origin.
    Node* createChild(std::string name);
    /// Moves `node` (detached, owned by the caller) under this node.
    Node* adopt(std::unique_ptr<Node> node, bool keepWorldPose = false);
    /// Moves this node under `parent` (nullptr: to the root of its scene). Keeps the world pose
    /// when asked, as editors do.
    void setParent(Node* parent, bool keepWorldPose = true);
    /// Child by relative path "A/B/C"; nullptr when missing.
    Node* find(std::string_view path) const;
    /// Path from the scene root: "/Canvas/PauseMenu".
    std::string path() const;
    bool isDescendantOf(const Node& ancestor) const;
    /// The root of this node's tree (itself when it has no parent).
    Node* topmost();

    // Transform: local pose.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // Transform: world pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    void setEulerAngles(const glm::vec3& degrees);
    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    /// Turns the node so its forward axis points at `target`.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    /// Incremented on every change of this node's world pose (also through an ancestor).
    std::uint32_t poseVersion() const;

    // Components.
    /// Adds a component; its reset hook runs once it sits on this node, and when the node is
    /// active in a live scene its create and enable hooks run at once.
    template <class T, class... A>
    T* addComponent(A&&... args) {
        declareStepHooks<T>();
        return static_cast<T*>(attach(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* attach(std::unique_ptr<Component> component);
    /// Makes room for this many children and components, so a builder that knows the counts
    /// fills the lists without growing them.
    void reserve(std::size_t children, std::size_t components) {
        children_.reserve(children);
        components_.reserve(components);
    }
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    /// First match on this node or its descendants, depth-first, skipping inactive nodes unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& c : children_) {
            if (!includeInactive && !c->activeSelf_) continue;
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return;
        getComponents(out);
        for (const auto& c : children_)
            c->getComponentsInChildren(out, includeInactive);
    }
    /// First match on this node or its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_) {
            if (auto* t = n->getComponent<T>()) return t;
        }
        return nullptr;
    }

    /// Deferred destroy of this subtree (end of frame, or after `delay` seconds of scaled time).
    void destroy(float delay = 0.0f);
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Component;

    void markWorldDirty();
    void updateWorld() const;
    void setSceneRecursive(Scene* scene);
    /// Recomputes active-in-hierarchy for this subtree and runs the hooks of what changed.
    void refreshActivity();
    /// refreshActivity for every node of `list` (children or scene roots), safe against hooks
    /// that move nodes out of it.
    static void refreshEach(NodeList& list);
    void activateComponents();
    void deactivateComponents();
    std::unique_ptr<Node> detach();
    /// Disables and destroys this subtree now (children first) and frees it.
    void destroyNow();
    /// Disable hooks of `n`'s subtree, children before parents; marks the subtree as going.
    static void disableSubtree(Node& n);
    /// Destroy hooks of every component of `n`'s subtree, children before parents.
    static void destroyHooks(Node& n);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;

    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    NodeList children_;
    ComponentList components_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    mutable std::uint32_t poseVersion_ = 0;
};

}  // namespace engine
