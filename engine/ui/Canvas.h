#pragma once
// Root of a UI tree. Scales its content to the screen from a reference resolution (1920x1080 by
// default), matching width, height or a blend of both in log space.

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace engine::ui {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    /// 0 = match width, 1 = match height.
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw by increasing sorting order; ties in scene order.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas rect size in canvas units.
    glm::vec2 size() const;

    void onEnable() override { live_.join(*this); }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<Canvas>& s);

private:
    LiveEntry<Canvas> live_;
};

}  // namespace engine::ui
