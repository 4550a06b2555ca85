/*
 * Keeps one 32-bit row per layer and updates both rows of a pair, so the table stays symmetric and
 * collides can answer from a single row.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/Log.h"

namespace engine::physics {

namespace {
bool validLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}
}  // namespace

CollisionMatrix::CollisionMatrix() {
    rows_.fill(kAllLayers);
}

void CollisionMatrix::setCollides(int a, int b, bool collides) {
    if (!validLayer(a) || !validLayer(b)) {
        log::error("CollisionMatrix::setCollides: layers must be in 0..31, got {} and {}", a, b);
        return;
    }
    if (collides) {
        // Example: (3, 5) sets bit 5 of row 3 and bit 3 of row 5.
        rows_[a] |= layerBit(b);
        rows_[b] |= layerBit(a);
    } else {
        rows_[a] &= ~layerBit(b);
        rows_[b] &= ~layerBit(a);
    }
}

bool CollisionMatrix::collides(int a, int b) const {
    return validLayer(a) && validLayer(b) && (rows_[a] & layerBit(b)) != 0;
}

LayerMask CollisionMatrix::mask(int layer) const {
    return validLayer(layer) ? rows_[layer] : 0u;
}

}  // namespace engine::physics
