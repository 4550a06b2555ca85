#pragma once
// The renderer interface. Resources are created from CPU data and named by small handles; a frame is
// drawn from a FrameDescription. GlRenderDevice draws with OpenGL; NullRenderDevice only records what
// it was asked to draw (headless runs and tests).

#include "engine/render/FrameDescription.h"
#include "engine/render/Image.h"
#include "engine/render/MeshData.h"
#include "engine/render/QualityPreset.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/RenderStats.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <unordered_set>

namespace engine::render {

/// How a texture is sampled.
struct TextureOptions {
    std::string label;     ///< Names the texture in error messages.
    bool mipmaps = true;   ///< Build mipmaps and sample them trilinearly.
    bool repeat = true;    ///< Wrap uvs outside 0..1 (false: clamp to the edge).
    bool nearest = false;  ///< Nearest-texel sampling (pixel art, exact tests).
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// Uploads a mesh. Data that fails validateMeshData is logged as an error naming the mesh and the
    /// fault, and gives an empty handle.
    virtual MeshHandle createMesh(const MeshData& mesh) = 0;
    /// Frees a mesh; an empty or stale handle is ignored. Items still naming it are skipped.
    virtual void destroyMesh(MeshHandle mesh) = 0;
    virtual bool hasMesh(MeshHandle mesh) const = 0;

    /// Uploads RGBA8 pixels (rows bottom-up). An empty image or one whose byte count does not match
    /// its size is logged as an error naming options.label, and gives an empty handle.
    virtual TextureHandle createTexture(const Image& image, const TextureOptions& options = {}) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    virtual bool hasTexture(TextureHandle texture) const = 0;

    /// Decodes a PNG or JPG file (at most `maxPixels`) and uploads it; logs the error and gives an
    /// empty handle when the file cannot be used.
    TextureHandle loadTexture(const std::string& path, TextureOptions options = {},
                              long long maxPixels = kDefaultMaxImagePixels);

    /// Draws one frame into the target. Items, groups and quads that name missing resources are
    /// skipped (counted in stats().invalidReferences, each bad handle warned about once).
    virtual void render(const FrameDescription& frame) = 0;

    /// Size of the render target in pixels (the window's drawable size for the GL device).
    virtual glm::ivec2 targetSize() const = 0;

    /// Reads back the last rendered frame (call before swapping buffers), rows bottom-up. Returns false
    /// when the device has no pixels (the null device).
    virtual bool readPixels(Image& out) = 0;

    /// Selects quality tier `index` (0..5). Out of range: logs an error, keeps the tier, returns false.
    bool applyQuality(int index);
    /// The current tier (3 until applyQuality is called).
    int qualityIndex() const { return qualityIndex_; }
    const QualityPreset& quality() const { return qualityPreset(qualityIndex_); }

    /// Whether items sharing a mesh and texture are drawn with one instanced call (default true).
    bool instancing() const { return instancing_; }
    void setInstancing(bool enabled) { instancing_ = enabled; }

    /// Counters of the last render() call.
    const RenderStats& stats() const { return stats_; }

protected:
    /// Called after the quality tier changed (the GL device rebuilds its targets).
    virtual void onQualityChanged() {}

    /// Counts a reference to a missing mesh or texture (`kind`) in stats_ and warns once per handle.
    void reportMissing(const char* kind, std::uint32_t id);

    RenderStats stats_;

private:
    std::unordered_set<std::uint64_t> warnedMissing_;
    int qualityIndex_ = 3;
    bool instancing_ = true;
};

/// Empty string when `image` can become a texture, otherwise what is wrong with it.
std::string validateImage(const Image& image, const std::string& label);

/// Number of runs of consecutive UI quads that share a texture: the UI draw calls of a frame.
int countUiBatches(const FrameDescription& frame);

}  // namespace engine::render
