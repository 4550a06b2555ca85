/*
 * Tints a group of images, texts and mesh renderers with one colour. onCreate splits each
 * element's authored colour into hue, saturation, value and alpha; SetColor later mixes the new
 * colour with that record through Blend and writes the result to the element. The records are
 * matched to the elements by index, so both lists must keep the same order. Since SetColor never
 * changes the records, repeated calls do not build up.
 */
#include "hud/UIColorManager.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Schema.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Halden::Skirmish::Radar {

ColorParameters ColorParameters::From(const glm::vec4& c) {
    ColorParameters p;
    p.alpha = c.a;
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    const float delta = hi - lo;
    p.lightness = hi;
    // Black would divide by zero, so its saturation is 0. Greys have no delta and keep hue 0.
    p.saturation = hi > 0.0f ? delta / hi : 0.0f;
    if (delta > 0.0f) {
        float h;
        // Exact comparison works because hi is a copy of one of the channels. For (1, 0.55, 0) red
        // is highest and h is 0.55, a hue of about 0.092.
        if (hi == c.r) {
            h = std::fmod((c.g - c.b) / delta, 6.0f);
        } else if (hi == c.g) {
            h = (c.b - c.r) / delta + 2.0f;
        } else {
            h = (c.r - c.g) / delta + 4.0f;
        }
        h /= 6.0f;
        // Only the red branch can go negative: (1, 0, 0.5) gives -0.5, then -0.083, which wraps to
        // 0.917.
        p.hue = h < 0.0f ? h + 1.0f : h;
    }
    return p;
}

glm::vec4 ColorParameters::ToColor() const {
    // Wraps any hue into one turn, so 1.25 counts as 0.25.
    const float h = (hue - std::floor(hue)) * 6.0f;
    const float c = lightness * saturation;
    const float x = c * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f));
    // Added to all channels at the end, which brings the highest one up to lightness.
    const float m = lightness - c;
    glm::vec3 rgb;
    // A tiny negative hue can round to exactly 6 above; the modulo sends it back to red.
    switch (static_cast<int>(h) % 6) {
        case 0:
            rgb = {c, x, 0};
            break;
        case 1:
            rgb = {x, c, 0};
            break;
        case 2:
            rgb = {0, c, x};
            break;
        case 3:
            rgb = {0, x, c};
            break;
        case 4:
            rgb = {x, 0, c};
            break;
        default:
            rgb = {c, 0, x};
            break;
    }
    return {rgb + glm::vec3(m), alpha};
}

glm::vec4 UIColorManager::Blend(const glm::vec4& c, const ColorParameters& recorded) const {
    const ColorParameters wanted = ColorParameters::From(c);
    ColorParameters out = wanted;
    if (preserveSaturation) out.saturation = recorded.saturation;
    if (preserveLightness) out.lightness = recorded.lightness;
    // The alpha of the requested colour is not used: the result has the recorded alpha or is
    // opaque.
    out.alpha = preserveAlpha ? recorded.alpha : 1.0f;
    return out.ToColor();
}

void UIColorManager::onCreate() {
    imageColorParameters.clear();
    for (auto& i : images)
        imageColorParameters.push_back(ColorParameters::From(i ? i->color : glm::vec4(1.0f)));
    textColorParameters.clear();
    for (auto& t : texts)
        textColorParameters.push_back(ColorParameters::From(t ? t->color : glm::vec4(1.0f)));
    rendererColorParameters.clear();
    for (auto& r : renderers)
        rendererColorParameters.push_back(ColorParameters::From(r ? r->material.color() : glm::vec4(1.0f)));
}

void UIColorManager::SetColor(const glm::vec4& c) {
    // Stops at the shorter list: before onCreate nothing is recoloured, and elements appended
    // later are skipped.
    for (std::size_t i = 0; i < images.size() && i < imageColorParameters.size(); ++i) {
        if (auto* img = images[i].get()) img->color = Blend(c, imageColorParameters[i]);
    }
    for (std::size_t i = 0; i < texts.size() && i < textColorParameters.size(); ++i) {
        if (auto* t = texts[i].get()) t->color = Blend(c, textColorParameters[i]);
    }
    for (std::size_t i = 0; i < renderers.size() && i < rendererColorParameters.size(); ++i) {
        if (auto* r = renderers[i].get()) r->material.setColor(Blend(c, rendererColorParameters[i]));
    }
}

void ColorParameters::describe(engine::Schema<ColorParameters>& s) {
    s.field("alpha", &ColorParameters::alpha)
        .field("hue", &ColorParameters::hue)
        .field("saturation", &ColorParameters::saturation)
        .field("lightness", &ColorParameters::lightness);
}

// The recorded parameters are left out, as onCreate rebuilds them.
void UIColorManager::describe(engine::Schema<UIColorManager>& s) {
    s.field("preserveAlpha", &UIColorManager::preserveAlpha)
        .field("preserveSaturation", &UIColorManager::preserveSaturation)
        .field("preserveLightness", &UIColorManager::preserveLightness)
        .field("images", &UIColorManager::images)
        .field("texts", &UIColorManager::texts)
        .field("renderers", &UIColorManager::renderers);
}

}  // namespace Halden::Skirmish::Radar
