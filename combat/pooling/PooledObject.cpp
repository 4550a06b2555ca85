/*
 * Keeps the node in a Ref and hands it back as a plain pointer.
 */
#include "combat/pooling/PooledObject.h"

#include "engine/core/Node.h"

namespace Halden::Pooling {

PooledObject::PooledObject(engine::Node* object) : cachedObject_(object) {}

engine::Node* PooledObject::CachedObject() const {
    return cachedObject_.get();
}

}  // namespace Halden::Pooling
