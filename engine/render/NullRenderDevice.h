#pragma once
// A renderer that draws nothing: it keeps resources as handles, validates what it is given like the GL
// device does, and records what each frame asked for. Used headless and by component tests.

#include "engine/render/HandleTable.h"
#include "engine/render/RenderDevice.h"

namespace engine::render {

class NullRenderDevice final : public RenderDevice {
public:
    /// A device whose target has `size` pixels (what UI layout and camera aspect read).
    explicit NullRenderDevice(glm::ivec2 size = {1280, 720}) : size_(size) {}

    MeshHandle createMesh(const MeshData& mesh) override;
    void destroyMesh(MeshHandle mesh) override;
    bool hasMesh(MeshHandle mesh) const override { return meshes_.find(mesh.id) != nullptr; }

    TextureHandle createTexture(const Image& image, const TextureOptions& options = {}) override;
    void destroyTexture(TextureHandle texture) override;
    bool hasTexture(TextureHandle texture) const override { return textures_.find(texture.id) != nullptr; }

    /// Records the frame: stats() counts what was asked for (no culling: itemsDrawn counts every
    /// valid item once per camera whose mask admits it), and lastFrame() keeps a copy.
    void render(const FrameDescription& frame) override;

    glm::ivec2 targetSize() const override { return size_; }
    void setTargetSize(glm::ivec2 size) { size_ = size; }

    bool readPixels(Image&) override { return false; }

    /// The last frame passed to render() (reuses its buffers, so recording does not allocate).
    const FrameDescription& lastFrame() const { return last_; }
    int framesRendered() const { return frames_; }
    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }
    /// Triangle count of a live mesh, 0 otherwise.
    std::size_t triangleCount(MeshHandle mesh) const;

private:
    struct MeshInfo {
        std::size_t triangles;
    };
    struct TextureInfo {
        int width, height;
    };
    HandleTable<MeshInfo> meshes_;
    HandleTable<TextureInfo> textures_;
    FrameDescription last_;
    glm::ivec2 size_;
    int frames_ = 0;
};

}  // namespace engine::render
