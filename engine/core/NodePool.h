#pragma once
// Copies of one template kept for reuse, with a free list: taking a free copy pops the list, it
// never walks the pool.
//
// Reuse, step by step:
//   - a new copy is made by the build function the owner passes in (a template copy, parented
//     where the owner keeps its copies): it is created, readied, reset and enabled as any copy
//     is; the pool marks it with a PoolMember and switches it off, which puts it on the free list;
//   - take() hands out the copy freed last, still switched off; the caller places it and switches
//     it on (setActive(true)), so its onEnable runs again. reset, onReady, onCreate and onStart
//     ran once, when the copy was made, and are not run again: a pooled component puts itself
//     back in its starting state in onEnable or onDisable;
//   - a copy goes back by switching its own node off (setActive(false)): its onDisable runs and
//     it joins the free list. A copy switched off only through a parent stays in use;
//   - a copy destroyed (its own destroy or its parent's) leaves the pool for good, free or not.
// The free list keeps its storage, so a warm take() allocates nothing.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Node;
class NodePool;

/// The mark a pool puts on each of its copies; it tells the pool when the copy is freed or gone.
class PoolMember : public Component {
public:
    NodePool* pool() const { return pool_; }
    void onDisable() override;
    void onDestroy() override;
    ~PoolMember() override;

private:
    friend class NodePool;
    NodePool* pool_ = nullptr;
    bool free_ = false;
};

class NodePool {
public:
    /// Makes one new copy where the pool's copies live; nullptr when it cannot (it has said why).
    using Build = std::function<Node*()>;

    explicit NodePool(Build build) : build_(std::move(build)) {}
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    /// A free copy, switched off, or a new one when none is free; nullptr when none can be made.
    Node* take();
    /// Makes a new copy and leaves it free; nullptr when the build failed.
    Node* grow();

    /// Copies alive, in use or free.
    std::size_t size() const { return members_.size(); }
    std::size_t freeCount() const { return free_.size(); }

private:
    friend class PoolMember;
    void freed(PoolMember& member);
    void gone(PoolMember& member);

    Build build_;
    std::vector<PoolMember*> members_;
    std::vector<PoolMember*> free_;  ///< last freed at the back
};

}  // namespace engine
