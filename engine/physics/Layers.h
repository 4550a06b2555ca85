#pragma once
// The engine's 32 collision layers and the masks that select them.

#include <cstdint>

namespace engine::physics {

/// One bit per layer: bit n selects layer n.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
/// The layer that queries skip unless their mask asks for it explicitly.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
/// Every layer except kIgnoreRaycastLayer (the value -5 as a signed mask).
inline constexpr LayerMask kDefaultQueryMask = ~(LayerMask{1} << kIgnoreRaycastLayer);

/// The mask of a single layer; 0 for a layer outside 0..31.
constexpr LayerMask layerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (LayerMask{1} << layer) : 0u;
}

}  // namespace engine::physics
