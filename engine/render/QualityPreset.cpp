#include "engine/render/QualityPreset.h"

#include <algorithm>

namespace engine::render {

const std::array<QualityPreset, kQualityCount>& qualityPresets() {
    // Tier 0 is for a weak phone GPU: no shadow pass, no MSAA, half resolution, short draw
    // distance. From tier 3 up shadow edges are filtered so they do not stair-step.
    //                                     shadows size filter distance msaa scale draw   particles
    static const std::array<QualityPreset, kQualityCount> table = {{
        {false, 0, 0, 0.0f, 0, 0.5f, 150.0f, 250},
        {false, 0, 0, 0.0f, 0, 0.75f, 250.0f, 500},
        {true, 1024, 0, 50.0f, 0, 1.0f, 350.0f, 1000},
        {true, 1024, 1, 60.0f, 0, 1.0f, 500.0f, 2000},
        {true, 2048, 2, 90.0f, 4, 1.0f, 800.0f, 4000},
        {true, 4096, 2, 120.0f, 8, 1.0f, 1200.0f, 8000},
    }};
    return table;
}

const QualityPreset& qualityPreset(int index) {
    return qualityPresets()[static_cast<std::size_t>(std::clamp(index, 0, kQualityCount - 1))];
}

}  // namespace engine::render
