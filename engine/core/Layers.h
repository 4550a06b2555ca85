#pragma once
// The 32 named layers and masks. Layer 2 is the layer that ray casts ignore by default.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    static constexpr LayerMask kDefaultRaycastMask = ~(1u << kIgnoreRaycast);

    /// Layer index for a name, or -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    /// Name of a layer, "" for an unnamed one or an index out of range.
    static const std::string& layerToName(int layer);
    /// Names a layer (settings do this at start-up); returns false for an index out of range.
    static bool setName(int layer, std::string name);
    static LayerMask mask(int layer) { return (layer >= 0 && layer < kCount) ? (1u << layer) : 0u; }
};

}  // namespace engine
