#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};

struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null handle
    std::uint32_t firstFree = 0;
    std::uint32_t live = 0;
};

// Never destroyed, like the block pool: objects that outlive static destruction (held by another
// static, a library or a test harness) still find their slot when they die.
HandleTable& table() {
    static HandleTable* t = new HandleTable();
    return *t;
}

}  // namespace

Object::Object() {
    HandleTable& t = table();
    std::uint32_t index = t.firstFree;
    // Index 0 marks the end of the free list, which works because slot 0 is never handed out.
    if (index != 0) {
        t.firstFree = t.slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    slot.object = this;
    id_ = {index, slot.generation};
    ++t.live;
}

Object::~Object() {
    HandleTable& t = table();
    Slot& slot = t.slots[id_.index];
    slot.object = nullptr;
    // If slot 5 was at generation 1, it moves to 2, and the old handle {5, 1} no longer matches
    // even once the slot is reused.
    ++slot.generation;
    slot.nextFree = t.firstFree;
    t.firstFree = id_.index;
    --t.live;
}

Object* Object::resolve(ObjectId id) {
    const HandleTable& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::uint32_t Object::liveCount() {
    return table().live;
}

}  // namespace engine
