#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Halden::Skirmish {

/// One lock marker around a target box, with an optional read-out of how far the lock has come.
class HUDTargetBox_LockController : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    /// Filled to the share of the locking time gone by; full once locked.
    engine::Ref<engine::ui::Image> progressFill;
    /// Says whether the lock is still coming or holds.
    engine::Ref<engine::ui::Text> stateText;
    std::string lockingLabel = "LOCKING";
    std::string lockedLabel = "LOCKED";

    virtual void Activate();
    virtual void Deactivate();
    /// Stretches the marker over its box, `margin` beyond each side.
    void SetMargin(float margin);
    /// Shows the lock's progress (0 to 1) and whether it holds.
    void SetProgress(float fraction, bool locked);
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
