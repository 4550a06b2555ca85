/*
 * Keeps a tree of owned nodes consistent while component hooks run in the middle of changes to it.
 * adopt and setParent link the node and its scene first, then mark the pose dirty, and call
 * refreshActivity last, so hooks see the finished tree. The local pose is what is stored;
 * markWorldDirty flags the cached world pose and updateWorld rebuilds it on the next read. Because
 * hooks can call back into the same nodes, the activity walks go by index and recheck state after
 * a hook returns. destroyNow runs the disable hooks of the whole subtree, then the destroy hooks,
 * then frees it.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so no component outlives the node it sits on.
    children_.clear();
    // Popped one at a time from the back, so components die in reverse order of attachment.
    while (!components_.empty())
        components_.pop_back();
}

Runtime* Node::runtime() const {
    return scene_ ? scene_->runtime_ : nullptr;
}

void Node::setLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: 40 becomes 31 and -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

// ---------------------------------------------------------------------------------------------
// Activity

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    Runtime::Busy busy(runtime());
    activeSelf_ = active;
    refreshActivity();
}

void Node::refreshActivity() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // A node without a parent counts as having an active one, so a root depends on its own flag
    // and its scene. destroying_ keeps a node that is being torn down from coming back on.
    const bool desired = activeSelf_ && parentActive && scene_ && scene_->live_ && !destroying_;
    // Stopping here also skips the children: their state depends on this node's result, which has
    // not changed.
    if (desired == activeInHierarchy_) return;
    // Stored before any hook runs, so a hook that toggles this node compares against the new state
    // and the outer call can detect the switch.
    activeInHierarchy_ = desired;
    if (desired) {
        activateComponents();
    } else {
        deactivateComponents();
    }
    // A hook switched this node the other way meanwhile: that inner refresh has already brought
    // the rest of the components and the children to the newer state.
    if (activeInHierarchy_ != desired) return;
    refreshEach(children_);
}

void Node::refreshEach(NodeList& list) {
    // Hooks may add, move or remove nodes of the list; walk by index and do not skip the node
    // that slides into the place of one that moved away.
    for (std::size_t i = 0; i < list.size();) {
        Node* n = list[i].get();
        n->refreshActivity();
        // With A, B, C in the list, if A's hook moves A away, B slides to index 0 and i stays 0,
        // so B is visited next. n is only compared here, since the node may be gone.
        if (i < list.size() && list[i].get() == n) ++i;
    }
}

void Node::activateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->activate();
        if (!activeInHierarchy_) return;  // a hook switched this node off: the inner refresh took over
    }
}

void Node::deactivateComponents() {
    Runtime* rt = runtime();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (rt) rt->scheduler().stopAllOf(c->id());
        c->deactivate();
        if (activeInHierarchy_) return;  // a hook switched this node back on: the inner refresh took over
    }
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

int Node::siblingIndex() const {
    // A detached node has no sibling list, so its own children stand in; it is not among them and
    // the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::setSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    const int from = siblingIndex();
    // The target is the index in the finished list. Moving A to 2 in A, B, C, D first leaves B, C,
    // D, then gives B, C, A, D; an index of 99 is clamped to 3.
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(self));
}

Node* Node::createChild(std::string name) {
    return adopt(std::make_unique<Node>(std::move(name)));
}

Node* Node::adopt(std::unique_ptr<Node> node, bool keepWorldPose) {
    Runtime::Busy busy(runtime());
    Node* raw = node.get();
    glm::vec3 p{};
    glm::quat r{};
    // Read before parent_ changes, because the world pose is computed through the parent. Only
    // position and rotation are kept here, not scale.
    if (keepWorldPose) {
        p = raw->position();
        r = raw->rotation();
    }
    raw->parent_ = this;
    children_.push_back(std::move(node));
    raw->setSceneRecursive(scene_);
    raw->markWorldDirty();
    if (keepWorldPose) raw->setPositionAndRotation(p, r);
    raw->refreshActivity();
    return raw;
}

void Node::setParent(Node* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Without this check the subtree would end up owning itself, cut off from the scene.
    if (parent && (parent == this || parent->isDescendantOf(*this))) {
        log::error("Node '{}' cannot be moved under its own descendant '{}'", name_, parent->name_);
        return;
    }
    // No list in a tree owns such a node, so detach() would have no owning pointer to hand over.
    if (!parent_ && !scene_) {
        log::error("Node '{}' is detached: give it to a parent with adopt()", name_);
        return;
    }
    Runtime::Busy busy(runtime());
    const glm::vec3 p = position();
    const glm::quat r = rotation();
    const glm::vec3 s = lossyScale();
    Scene* scene = scene_;
    // The owning pointer is held locally between the two lists; dropping it would free this node
    // while its own method is running.
    std::unique_ptr<Node> self = detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
        setSceneRecursive(parent->scene_);
    } else {
        scene->roots_.push_back(std::move(self));
    }
    markWorldDirty();
    if (keepWorldPose) {
        setPositionAndRotation(p, r);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // Dividing by the parent's world scale restores the old size: 2 under a parent of scale 4
        // becomes 0.5. The floor of 1e-6 avoids dividing by zero.
        setLocalScale(s / glm::max(ps, glm::vec3(1e-6f)));
    }
    refreshActivity();
}

// Returns the owning pointer, or null when the node has neither parent nor scene. Leaving a parent
// does not clear scene_, so the caller must set it where it changes.
std::unique_ptr<Node> Node::detach() {
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->takeRoot(this);
    }
    return self;
}

void Node::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

// Walks one path segment at a time. Empty segments are skipped, so a leading slash has no effect
// and an empty path returns this node. ".." above a parentless node gives nullptr, and among
// children with the same name the first wins.
Node* Node::find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->parent_;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

std::string Node::path() const {
    std::string p = parent_ ? parent_->path() : std::string();
    p += '/';
    p += name_;
    return p;
}

Node* Node::topmost() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

// Starts at the parent, so a node is not its own descendant; setParent tests that case separately.
bool Node::isDescendantOf(const Node& ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == &ancestor) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Transform

void Node::markWorldDirty() {
    // Counted before the early return, so a second change to an already dirty node still raises
    // its version.
    ++poseVersion_;
    // Descendants of a dirty node are dirty already: a node is only cleaned together with
    // all its ancestors, so nobody can have read them since they were last marked.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& c : children_)
        c->markWorldDirty();
}

void Node::updateWorld() const {
    if (!worldDirty_) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    if (parent_) {
        // The parent is brought up to date first, which keeps the rule that a clean node has only
        // clean ancestors.
        parent_->updateWorld();
        world_ = parent_->world_ * local;
        // Rotation is tracked apart from the matrix, whose axes can be stretched or skewed by
        // scale; normalizing stops rounding drift from building up down the tree.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

std::uint32_t Node::poseVersion() const {
    // Cleaning the node first re-arms the counter: a later ancestor change then walks down to it
    // and bumps the version. Left dirty, it would be missed, since markWorldDirty stops at a dirty
    // ancestor.
    updateWorld();
    return poseVersion_;
}

void Node::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markWorldDirty();
}
void Node::setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    markWorldDirty();
}
void Node::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markWorldDirty();
}
glm::vec3 Node::localEulerAngles() const {
    return eulerFromQuat(localRotation_);
}
void Node::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(quatFromEuler(degrees));
}

const glm::mat4& Node::localToWorld() const {
    updateWorld();
    return world_;
}
glm::vec3 Node::position() const {
    return glm::vec3(localToWorld()[3]);
}
glm::quat Node::rotation() const {
    updateWorld();
    return worldRotation_;
}
// Takes the lengths of the matrix's axis columns, so the result is never negative, even for a
// mirrored node.
glm::vec3 Node::lossyScale() const {
    const glm::mat4& m = localToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}
glm::vec3 Node::eulerAngles() const {
    return eulerFromQuat(rotation());
}

void Node::setPosition(const glm::vec3& p) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2. The
    // parent's matrix must be invertible, so none of its scale axes may be zero.
    localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1.0f)) : p;
    markWorldDirty();
}
void Node::setRotation(const glm::quat& r) {
    // Removes the parent's turn: with the parent at yaw 90, a world yaw of 120 is stored as a
    // local yaw of 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    markWorldDirty();
}
void Node::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    setPosition(p);
    setRotation(r);
}
void Node::setEulerAngles(const glm::vec3& degrees) {
    setRotation(quatFromEuler(degrees));
}

glm::vec3 Node::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Node::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

void Node::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    setRotation(lookRotation(target - position(), worldUp));
}

// ---------------------------------------------------------------------------------------------
// Components and destroy

// Content builds set this while they create a tree's components and run every reset once the
// whole tree and all of each node's listed components exist.
namespace detail {
// One flag per thread, so a build on one thread does not hold back resets on another.
thread_local bool deferComponentReset = false;
}  // namespace detail

Component* Node::attach(std::unique_ptr<Component> component) {
    Runtime::Busy busy(runtime());
    Component* c = component.get();
    c->node_ = this;
    // The component is linked and listed before its hooks run, so they can reach the node and find
    // the component on it. On an inactive node, activation waits for activateComponents.
    components_.push_back(std::move(component));
    if (!detail::deferComponentReset) c->runReset();
    if (activeInHierarchy_) c->activate();
    return c;
}

void Node::destroy(float delay) {
    if (Runtime* rt = runtime()) {
        rt->destroy(*this, delay);
    } else {
        log::warn("Node '{}' is not in a scene; destroy ignored", name_);
    }
}

void Node::disableSubtree(Node& n) {
    // Marked first: no hook can switch a node of a subtree on again once it is going.
    n.destroying_ = true;
    // Children are visited even when this node is already inactive, because the whole subtree has
    // to be marked. The return below then skips only the hooks, which have no active state to end.
    for (std::size_t i = 0; i < n.children_.size(); ++i)
        disableSubtree(*n.children_[i]);
    if (!n.activeInHierarchy_) return;
    n.activeInHierarchy_ = false;
    n.deactivateComponents();
}

void Node::destroyHooks(Node& n) {
    // Set again in this second pass, which also covers nodes a disable hook added after the first
    // pass went by.
    n.destroying_ = true;
    for (std::size_t i = 0; i < n.children_.size(); ++i)
        destroyHooks(*n.children_[i]);
    n.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < n.components_.size(); ++i)
        n.components_[i]->runDestroyHooks();
}

void Node::destroyNow() {
    // A hook that asks for the same node again during teardown returns here, so the hooks and the
    // detach do not run twice.
    if (destroying_) return;
    Runtime::Busy busy(runtime());
    disableSubtree(*this);
    destroyHooks(*this);
    std::unique_ptr<Node> self = detach();
    // `self` goes out of scope here and frees the subtree (unless this node was never attached).
}

}  // namespace engine
