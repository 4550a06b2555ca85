#pragma once
// Counters of the last rendered frame, for tests, benchmarks and the debug overlay.

#include <cstdint>

namespace engine::render {

struct RenderStats {
    int cameras = 0;             ///< Cameras drawn.
    int itemsSubmitted = 0;      ///< Mesh items in the frame description.
    int itemsDrawn = 0;          ///< Item draws over all cameras, after culling.
    int itemsCulled = 0;         ///< Item-camera pairs skipped: outside the view, too far or masked out.
    int shadowCasters = 0;       ///< Items drawn into shadow maps.
    int drawCalls = 0;           ///< GPU draw calls of every kind.
    int instancedBatches = 0;    ///< Mesh draw calls that drew more than one item.
    std::int64_t triangles = 0;  ///< Mesh triangles drawn (shadow passes excluded).
    int lineStrips = 0;
    int lineSegments = 0;
    int particlesDrawn = 0;
    int particlesDropped = 0;  ///< Particles over the quality tier's budget.
    int uiQuads = 0;
    int uiBatches = 0;          ///< Runs of consecutive UI quads sharing a texture.
    int invalidReferences = 0;  ///< Items, groups or quads naming a mesh or texture that does not exist.
};

}  // namespace engine::render
