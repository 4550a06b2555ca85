/*
 * Wraps the node reference held in a pool's list; both accessors return the same node, which
 * ObjectPool's search tests for null.
 */
#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace Halden::Pooling {

/// One object of a pool.
class PooledObject {
public:
    explicit PooledObject(engine::Node* object);

    engine::Node* CachedObject() const;
    engine::Node* CachedTransform() const { return CachedObject(); }

private:
    engine::Ref<engine::Node> cachedObject_;
};

}  // namespace Halden::Pooling
