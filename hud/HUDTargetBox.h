#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Halden::Skirmish {
class HUDTargetBox_LeadTargetBoxController;
}

namespace Halden::Skirmish::Radar {

class HUDTargetBox_LeadTargetBoxesController;
class HUDTargetBox_LocksController;
class TargetLocker;
class Trackable;
class UIColorManager;

using OnTargetBoxUpdatedEventHandler = engine::Event<Trackable*>;

/// The pooled box drawn around one tracked target: its on-screen and off-screen forms, the
/// selected and unselected forms, its size, colour, distance label, locks and lead markers.
class HUDTargetBox : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<HUDTargetBox_LocksController> locksController;
    engine::Ref<HUDTargetBox_LeadTargetBoxesController> leadTargetBoxesController;
    engine::Ref<engine::ui::Text> distanceText;
    engine::Ref<UIColorManager> targetBoxColorManager;
    std::vector<engine::Ref<engine::Node>> onScreenUIObjects;
    std::vector<engine::Ref<engine::Node>> offScreenUIObjects;
    std::vector<engine::Ref<engine::Node>> selectedUIObjects;
    std::vector<engine::Ref<engine::Node>> unselectedUIObjects;
    bool resizeToTarget = true;
    glm::vec2 minSize{30.0f, 30.0f};
    glm::vec2 sizeMargin{15.0f, 15.0f};
    OnTargetBoxUpdatedEventHandler onTargetBoxUpdated;

    /// rectTransform := the one on its own object.
    void reset() override;
    void onCreate() override;

    virtual void SetIsSelectedTarget(bool selected);
    virtual void SetColor(const glm::vec4& color);
    virtual void SetSize(const glm::vec2& size);
    virtual void SetIsInView(bool inView);
    /// The label from the distance lookup, or whole metres and " M" without one.
    virtual void SetDistance(float metres);
    /// The next free lead marker, or nullptr (also without a lead controller).
    virtual HUDTargetBox_LeadTargetBoxController* GetLeadTargetBox();
    virtual void AddLock(TargetLocker* locker);
    /// Raises onTargetBoxUpdated(target).
    virtual void UpdateTargetBox(Trackable* target);

    static void describe(engine::Schema<HUDTargetBox>& s);

private:
    static void showAll(std::vector<engine::Ref<engine::Node>>& nodes, bool show);
    std::string fallbackDistance_;
};

}  // namespace Halden::Skirmish::Radar
