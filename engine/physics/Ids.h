#pragma once
// Generation-checked handles to bodies and colliders of a PhysicsWorld.

#include <compare>
#include <cstdint>

namespace engine::physics {

/// A slot index plus the generation the slot had when the object was made. A handle whose object has
/// been destroyed keeps its value but `PhysicsWorld::isAlive` reports false for it, also after the slot
/// is reused. Handles order by index, then generation: that order sorts event arrays.
template <class Tag>
struct SlotId {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t index = kNone;
    std::uint32_t generation = 0;

    /// True unless this is the null handle. Says nothing about whether the object still exists.
    constexpr bool valid() const { return index != kNone; }

    friend constexpr bool operator==(SlotId, SlotId) = default;
    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads a defaulted <=>.
    friend constexpr auto operator<=>(SlotId, SlotId) = default;
};

struct BodyTag;
struct ColliderTag;

/// Handle to a rigid body (static, dynamic or kinematic).
using BodyId = SlotId<BodyTag>;
/// Handle to a collider: a shape attached to a body or standing alone as static geometry.
using ColliderId = SlotId<ColliderTag>;

}  // namespace engine::physics
