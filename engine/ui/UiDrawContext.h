#pragma once
// What a graphic needs to describe itself to the renderer: the frame's list of UI quads, textures
// by content path and the font atlas. The render service provides it; graphics append their own
// quads (Graphic::emitQuads), so the renderer needs no knowledge of each kind of graphic.

#include <string>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FrameDescription.h"

namespace engine::ui {

class UiDrawContext {
public:
    explicit UiDrawContext(std::vector<render::UiQuad>& quads) : quads(quads) {}
    virtual ~UiDrawContext() = default;

    /// The texture of a content file (empty handle: none, or it failed to load).
    virtual render::TextureHandle texture(const std::string& path) = 0;
    /// The font atlas, or nullptr when texts cannot be drawn.
    virtual const render::FontAtlas* font() const = 0;
    virtual render::TextureHandle fontTexture() const = 0;

    std::vector<render::UiQuad>& quads;
};

}  // namespace engine::ui
