#pragma once
// A sprite or a plain coloured rect; the filled type shows only part of it (progress bars,
// cooldown dials) by fill amount.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    /// Texture path under content/ ("textures/ui/logo.png"); empty for a plain rect.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void setFillAmount(float amount);
    void emitQuads(UiDrawContext& context) const override;

    static void describe(Schema<Image>& s);
};

/// A texture shown as it is, with a uv rect.
class RawImage : public Graphic {
public:
    std::string texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< x, y, width, height in uv units

    void emitQuads(UiDrawContext& context) const override;

    static void describe(Schema<RawImage>& s);
};

}  // namespace engine::ui
