#include "engine/core/NodePool.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

void PoolMember::onDisable() {
    if (pool_ && !node()->activeSelf()) pool_->freed(*this);
}

void PoolMember::onDestroy() {
    if (pool_) pool_->gone(*this);
}

PoolMember::~PoolMember() {
    // A copy that never got its create hook (torn down with a scene that never went live).
    if (pool_) pool_->gone(*this);
}

NodePool::~NodePool() {
    for (PoolMember* m : members_)
        m->pool_ = nullptr;
}

Node* NodePool::grow() {
    Node* copy = build_ ? build_() : nullptr;
    if (!copy) return nullptr;
    auto* member = copy->addComponent<PoolMember>();
    member->pool_ = this;
    members_.push_back(member);
    if (copy->activeSelf()) {
        copy->setActive(false);  // its onDisable puts it on the free list
    } else {
        freed(*member);
    }
    // A hook of the copy may have destroyed it meanwhile.
    return member->pool_ ? copy : nullptr;
}

Node* NodePool::take() {
    if (free_.empty() && !grow()) return nullptr;
    if (free_.empty()) return nullptr;
    PoolMember* member = free_.back();
    free_.pop_back();
    member->free_ = false;
    return member->node();
}

void NodePool::freed(PoolMember& member) {
    if (member.free_) return;
    member.free_ = true;
    free_.push_back(&member);
}

void NodePool::gone(PoolMember& member) {
    member.pool_ = nullptr;
    std::erase(members_, &member);
    if (member.free_) std::erase(free_, &member);
    member.free_ = false;
}

}  // namespace engine
