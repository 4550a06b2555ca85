#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace Halden::Skirmish::Radar {

class Trackable;
class UIColorManager;

using OnRadarWidgetUpdatedEventHandler = engine::Event<Trackable*>;

/// The pooled mark of one target on the radar scope, with an optional leg and foot that reach
/// down from its height to the scope's plane.
class HUDRadarWidget : public engine::Component {
public:
    engine::Ref<UIColorManager> colorManager;
    engine::Ref<engine::ui::RectTransform> foot;
    engine::Ref<engine::ui::RectTransform> leg;
    bool hasFoot = false;
    bool hasLeg = false;
    std::vector<engine::Ref<engine::ui::RectTransform>> selectedUIObjects;
    OnRadarWidgetUpdatedEventHandler onUpdated;

    void onCreate() override;
    virtual void SetColor(const glm::vec4& color);
    virtual void SetSelected(bool selected);
    /// On the rim (out of range) the leg and foot are hidden.
    virtual void SetIsClampedToBorder(bool clamped);
    /// Reaches the foot and leg down by the widget's height.
    virtual void UpdateRadarWidget();

    /// The widget's height above the scope plane (its node's local z).
    float Height() const;
    /// Its position on the scope, in the scope's units.
    glm::vec3 LocalPosition() const;
    void SetLocalPosition(const glm::vec3& p);

    static void describe(engine::Schema<HUDRadarWidget>& s);
};

}  // namespace Halden::Skirmish::Radar
