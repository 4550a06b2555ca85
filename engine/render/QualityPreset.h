#pragma once
// Quality tiers 0 (cheapest) to 5 (best); the shell offers tiers 1, 3 and 4.

#include <array>

namespace engine::render {

struct QualityPreset {
    bool shadows = false;         ///< Whether the directional light casts shadows.
    int shadowMapSize = 0;        ///< Shadow map width and height in texels.
    int shadowFilterRadius = 0;   ///< Soft shadow edges: 0 one filtered tap, 1 four, r >= 2 (2r - 1)^2.
    float shadowDistance = 0.0f;  ///< Shadows are drawn up to this distance from the camera.
    int msaaSamples = 0;          ///< Multisampling of the 3D pass (0 = off); clamped to what the GPU offers.
    float resolutionScale = 1.0f;  ///< 3D pass resolution relative to the drawable size.
    float drawDistance = 0.0f;     ///< Mesh items farther than this from the camera are not drawn.
    int particleBudget = 0;        ///< Most billboard particles drawn in one frame.
};

inline constexpr int kQualityCount = 6;

/// The preset table, indexed by tier.
const std::array<QualityPreset, kQualityCount>& qualityPresets();

/// The preset for `index`; out-of-range indices are clamped to 0..5.
const QualityPreset& qualityPreset(int index);

}  // namespace engine::render
