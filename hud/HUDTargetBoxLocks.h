#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Halden::Skirmish {

/// One lock marker around a target box.
class HUDTargetBox_LockController : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;

    virtual void Activate();
    virtual void Deactivate();
    /// Stretches the marker over its box, `margin` beyond each side.
    void SetMargin(float margin);
    static void describe(engine::Schema<HUDTargetBox_LockController>& s);
};

}  // namespace Halden::Skirmish

namespace Halden::Skirmish::Radar {

class TargetLocker;

/// The lock markers of one target box: one per locker on the target, the count beside them.
/// Cleared once a frame, before the HUD redraws, so that only this frame's locks show.
class HUDTargetBox_LocksController : public engine::Component {
public:
    engine::Ref<engine::ui::Text> numLocksText;
    int numLocks = 0;
    std::vector<engine::Ref<HUDTargetBox_LockController>> lockBoxes;
    float lockingMargin = 10.0f;
    float lockedMargin = 4.0f;
    float animationTime = 0.5f;
    int lastUsedIndex = -1;

    /// Shows the next marker shaped by the locker's state; past the last marker, nothing.
    void AddLock(TargetLocker* locker);
    /// Hides every marker and counts 0.
    void ResetLocks();

    void onEnable() override;
    void update() override;
    static void describe(engine::Schema<HUDTargetBox_LocksController>& s);

private:
    void showCount();
};

}  // namespace Halden::Skirmish::Radar
