#pragma once
// Base of every scene object (nodes and components). Each live object owns a slot in a
// process-wide handle table; a handle is the slot index plus the slot's generation, so a handle
// to a destroyed object reads as empty even after its slot has been reused. Objects live in the
// block pool (BlockPool.h), so making and destroying them does not go through the heap.

#include <cstdint>

#include "engine/core/BlockPool.h"

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;  ///< 0 is never a live object
    std::uint32_t generation = 0;

    bool isNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object : public PoolAllocated {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// Runs before a call from outside the lifecycle reaches this object (a contact hook, an
    /// event binding): a component still waiting for its start starts here.
    virtual void prepareForCall() {}

    /// The live object with this handle, or nullptr once it has been destroyed.
    static Object* resolve(ObjectId id);
    /// Number of live objects (nodes and components) in the process.
    static std::uint32_t liveCount();

private:
    ObjectId id_;
};

}  // namespace engine
