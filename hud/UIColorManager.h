#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace engine::render {
class MeshRenderer;
}

namespace Halden::Skirmish::Radar {

/// A colour split into alpha, hue (0 … 1), saturation and lightness (the HSV value).
struct ColorParameters {
    float alpha = 1.0f;
    float hue = 0.0f;
    float saturation = 0.0f;
    float lightness = 0.0f;

    static ColorParameters From(const glm::vec4& color);
    /// The RGBA colour of these parameters.
    glm::vec4 ToColor() const;
    static void describe(engine::Schema<ColorParameters>& s);
};

/// Recolours a marker's images, texts and renderers with one hue while keeping, when asked,
/// each element's own saturation, lightness or alpha as it was authored.
class UIColorManager : public engine::Component {
public:
    bool preserveAlpha = false;
    bool preserveSaturation = false;
    bool preserveLightness = false;
    std::vector<engine::Ref<engine::ui::Image>> images;
    std::vector<ColorParameters> imageColorParameters;
    std::vector<engine::Ref<engine::ui::Text>> texts;
    std::vector<ColorParameters> textColorParameters;
    std::vector<engine::Ref<engine::render::MeshRenderer>> renderers;
    std::vector<ColorParameters> rendererColorParameters;

    /// Records every element's authored colour.
    void onCreate() override;
    void SetColor(const glm::vec4& c);
    /// `c` applied to one element whose authored colour is `recorded`.
    glm::vec4 Blend(const glm::vec4& c, const ColorParameters& recorded) const;

    static void describe(engine::Schema<UIColorManager>& s);
};

}  // namespace Halden::Skirmish::Radar
