#pragma once
// Small integer handles for GPU resources. A handle packs a slot index with a generation so a handle
// kept after its resource was destroyed (and the slot reused) is recognised as stale.

#include <cstdint>

namespace engine::render {

/// Handle of a mesh created by a RenderDevice. The default value (0) means "no mesh".
struct MeshHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

/// Handle of a texture created by a RenderDevice. The default value (0) means "no texture"
/// (materials and UI quads then sample plain white).
struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

}  // namespace engine::render
