// How each kind of graphic turns into UI quads for the renderer.

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {
namespace {

using render::UiQuad;

// Looks at the column alone: the three centre anchors reach the default, so UpperCenter gives
// Centre.
render::HAlign hAlignOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return render::HAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return render::HAlign::Right;
        default:
            return render::HAlign::Centre;
    }
}

// Looks at the row alone, as hAlignOf does for the column; the three middle anchors reach the
// default.
render::VAlign vAlignOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return render::VAlign::Top;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return render::VAlign::Bottom;
        default:
            return render::VAlign::Middle;
    }
}

/// A quad of `size` pixels whose centre sits `offset` (in the rect's unrotated frame) away from
/// `centre`, turned by `rotation` degrees.
UiQuad rotatedQuad(const glm::vec2& centre, const glm::vec2& offset, const glm::vec2& size, float rotation) {
    const float r = glm::radians(rotation), c = std::cos(r), s = std::sin(r);
    // The offset is turned with the quad, so a cropped piece stays on its own edge of a rotated
    // rect. With rotation 90, an offset of (-25, 0) becomes (0, -25): the left edge has turned to
    // the bottom.
    const glm::vec2 at = centre + glm::vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    UiQuad q;
    // The rect is stored unrotated, by its lower-left corner; the rotation then applies about the
    // middle, hence the pivot of 0.5 below. The layout pivot plays no part here, since screenQuad
    // has already worked out the centre.
    q.rect = {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
    q.rotation = rotation;
    q.pivot = {0.5f, 0.5f};
    return q;
}

/// The graphic's whole rect as a quad of its tinted colour; false when nothing is to be drawn.
bool plainQuad(const Graphic& g, UiQuad& out, ScreenQuad& screen) {
    const RectTransform* rt = g.rectTransform();
    if (!rt) return false;
    const glm::vec4 colour = g.tintedColor();
    // A fully transparent graphic adds no quad. Both early returns leave the out parameters unset,
    // so callers must not read them after false.
    if (colour.a <= 0.0f) return false;
    screen = rt->screenQuad();
    out = rotatedQuad(screen.centre, {0, 0}, screen.size, screen.rotation);
    out.colour = colour;
    return true;
}

bool isRadial(Image::FillMethod m) {
    return m == Image::FillMethod::Radial90 || m == Image::FillMethod::Radial180 ||
           m == Image::FillMethod::Radial360;
}

}  // namespace

void Graphic::emitQuads(UiDrawContext& context) const {
    UiQuad quad;
    ScreenQuad screen;
    if (plainQuad(*this, quad, screen)) context.quads.push_back(quad);
}

void Image::emitQuads(UiDrawContext& context) const {
    UiQuad quad;
    ScreenQuad q;
    if (!plainQuad(*this, quad, q)) return;
    quad.texture = context.texture(sprite);
    // A full fill skips the cropping and goes out as the whole quad. Simple, Sliced and Tiled
    // images take that same path.
    if (type == Type::Filled && fillAmount < 1.0f) {
        const float f = glm::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        // Horizontal and vertical fills crop the quad from their origin side; radial fills are
        // drawn as a vertical fill from the bottom.
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        // Radial fills ignore fillOrigin, because they are drawn from the bottom whatever their
        // origin says.
        const bool fromFar = !isRadial(fillMethod) && fillOrigin == 1;
        glm::vec2 size = q.size, offset(0.0f);
        render::Rect uv{0, 0, 1, 1};
        if (horizontal) {
            size.x *= f;
            // Shifts the narrowed quad so that it touches its origin side. For a width of 200 and
            // f = 0.25 the new width is 50 and the offset is -75, so it spans -100 to -50 from the
            // centre, the left quarter.
            offset.x = (fromFar ? 1.0f : -1.0f) * (q.size.x - size.x) * 0.5f;
            // The uv window shrinks by the same share as the quad, so the texture is cropped and
            // not squeezed. Filling 0.25 from the right starts at u = 0.75.
            uv = {fromFar ? 1.0f - f : 0.0f, 0.0f, f, 1.0f};
        } else {
            size.y *= f;
            offset.y = (fromFar ? 1.0f : -1.0f) * (q.size.y - size.y) * 0.5f;
            uv = {0.0f, fromFar ? 1.0f - f : 0.0f, 1.0f, f};
        }
        // rotatedQuad returns a fresh quad, so the colour and texture set earlier have to be
        // carried over.
        const UiQuad full = quad;
        quad = rotatedQuad(q.centre, offset, size, q.rotation);
        quad.colour = full.colour;
        quad.texture = full.texture;
        quad.uv = uv;
    }
    context.quads.push_back(quad);
}

void RawImage::emitQuads(UiDrawContext& context) const {
    UiQuad quad;
    ScreenQuad q;
    if (!plainQuad(*this, quad, q)) return;
    quad.texture = context.texture(texture);
    // uvRect is already x, y, width, height, the same order that the fill code above uses for uv.
    quad.uv = {uvRect.x, uvRect.y, uvRect.z, uvRect.w};
    context.quads.push_back(quad);
}

void Text::emitQuads(UiDrawContext& context) const {
    const render::FontAtlas* font = context.font();
    const RectTransform* rt = rectTransform();
    if (!font || !rt || text.empty()) return;
    const glm::vec4 colour = tintedColor();
    if (colour.a <= 0.0f) return;
    const ScreenQuad q = rt->screenQuad();
    const Canvas* c = canvas();
    render::TextStyle style;
    // Font size is in canvas units while the box below is in pixels, so the canvas scale converts
    // it: 32 at a scale of 1.5 gives 48. Without a canvas one unit counts as one pixel.
    style.size = fontSize * (c ? c->scaleFactor() : 1.0f);
    style.hAlign = hAlignOf(alignment);
    style.vAlign = vAlignOf(alignment);
    style.wrap = wrap;
    style.colour = colour;
    const render::Rect box{q.centre.x - q.size.x * 0.5f, q.centre.y - q.size.y * 0.5f, q.size.x, q.size.y};
    // The atlas gets the frame's quad list itself, so the text joins it at this graphic's place in
    // the draw order.
    font->layout(text, box, style, context.fontTexture(), context.quads);
}

}  // namespace engine::ui
