#pragma once
// Which pairs of layers collide (and raise trigger events) with each other.

#include <array>

#include "engine/physics/Layers.h"

namespace engine::physics {

/// Symmetric 32 x 32 table of layer pairs. A new matrix lets every pair collide.
class CollisionMatrix {
public:
    CollisionMatrix();

    /// Sets whether layers a and b collide (both directions). A layer outside 0..31 logs an error and
    /// changes nothing.
    void setCollides(int a, int b, bool collides);
    /// False for a layer outside 0..31.
    bool collides(int a, int b) const;
    /// The layers that `layer` collides with; 0 for a layer outside 0..31.
    LayerMask mask(int layer) const;

    friend bool operator==(const CollisionMatrix&, const CollisionMatrix&) = default;

private:
    std::array<LayerMask, kLayerCount> rows_;
};

}  // namespace engine::physics
