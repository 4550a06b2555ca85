/*
 * Stands in for a real renderer by keeping only sizes and counts. Creating a mesh or texture
 * validates it and stores a small record under a handle; render then looks those handles up to
 * work out the statistics a frame would produce, and keeps a copy of the frame.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine::render {

// Invalid data is logged and gives a default handle. Otherwise only the triangle count is stored,
// so 36 indices are recorded as 12.
MeshHandle NullRenderDevice::createMesh(const MeshData& mesh) {
    const std::string error = validateMeshData(mesh);
    if (!error.empty()) {
        log::error("createMesh: {}", error);
        return {};
    }
    return MeshHandle{meshes_.add(MeshInfo{mesh.indices.size() / 3})};
}

void NullRenderDevice::destroyMesh(MeshHandle mesh) {
    meshes_.remove(mesh.id);
}

TextureHandle NullRenderDevice::createTexture(const Image& image, const TextureOptions& options) {
    const std::string error = validateImage(image, options.label);
    if (!error.empty()) {
        log::error("createTexture: {}", error);
        return {};
    }
    return TextureHandle{textures_.add(TextureInfo{image.width, image.height})};
}

void NullRenderDevice::destroyTexture(TextureHandle texture) {
    textures_.remove(texture.id);
}

std::size_t NullRenderDevice::triangleCount(MeshHandle mesh) const {
    const MeshInfo* info = meshes_.find(mesh.id);
    return info ? info->triangles : 0;
}

void NullRenderDevice::render(const FrameDescription& frame) {
    // Must come first, because reportMissing adds to these statistics during the frame.
    stats_ = RenderStats{};
    stats_.cameras = static_cast<int>(frame.cameras.size());
    stats_.itemsSubmitted = static_cast<int>(frame.items.size());
    for (const DrawItem& item : frame.items) {
        const MeshInfo* mesh = meshes_.find(item.mesh.id);
        // An item with a missing mesh or texture is left out before the camera loop, so it counts
        // as neither drawn nor culled.
        if (!mesh) {
            reportMissing("mesh", item.mesh.id);
            continue;
        }
        if (item.material.texture && !textures_.find(item.material.texture.id)) {
            reportMissing("texture", item.material.texture.id);
            continue;
        }
        for (const CameraView& camera : frame.cameras) {
            // Masking with 31 keeps the shift in 0 to 31, so layer 33 tests the same bit as layer
            // 1.
            if (!((camera.cullingMask >> (item.layer & 31u)) & 1u)) {
                ++stats_.itemsCulled;
                continue;
            }
            ++stats_.itemsDrawn;
            stats_.triangles += static_cast<std::int64_t>(mesh->triangles);
        }
    }
    stats_.lineStrips = static_cast<int>(frame.lines.size());
    // Five points make four segments, or five when the strip is closed.
    for (const LineStrip& strip : frame.lines)
        if (strip.pointCount >= 2)
            stats_.lineSegments += static_cast<int>(strip.pointCount - 1 + (strip.loop ? 1 : 0));
    // One budget is shared by the groups in order: with 500, groups of 400 and 300 draw 400 and
    // 100, and 200 are dropped.
    int budget = quality().particleBudget;
    for (const ParticleGroup& group : frame.particleGroups) {
        if (group.texture && !textures_.find(group.texture.id)) {
            reportMissing("texture", group.texture.id);
            continue;
        }
        const std::size_t end =
            std::min<std::size_t>(std::size_t(group.first) + group.count, frame.particles.size());
        // A group starting past the end of the particle array has nothing available, and its whole
        // count is dropped.
        const int available = end > group.first ? static_cast<int>(end - group.first) : 0;
        const int drawn = std::min(available, budget);
        budget -= drawn;
        stats_.particlesDrawn += drawn;
        stats_.particlesDropped += static_cast<int>(group.count) - drawn;
    }
    stats_.uiQuads = static_cast<int>(frame.ui.size());
    // A quad with a missing texture is reported but still counted.
    for (const UiQuad& quad : frame.ui)
        if (quad.texture && !textures_.find(quad.texture.id)) reportMissing("texture", quad.texture.id);
    stats_.uiBatches = countUiBatches(frame);
    last_ = frame;
    ++frames_;
}

}  // namespace engine::render
