/*
 * Draws the lock markers of a target box afresh for each frame. AddLock claims the next entry of
 * lockBoxes through lastUsedIndex, then shapes it from the locker's state and the time since that
 * state began. ResetLocks hides the markers and rewinds the index; it has to run between two
 * frames' AddLock calls, or the new locks would be placed after the old ones.
 */
#include "hud/HUDTargetBoxLocks.h"

#include <algorithm>
#include <array>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "radar/TargetLocker.h"

namespace Halden::Skirmish {

void HUDTargetBox_LockController::Activate() {
    node()->setActive(true);
}

void HUDTargetBox_LockController::Deactivate() {
    node()->setActive(false);
}

// The anchors span the whole parent, so sizeDelta is what gets added to the parent's size: a
// margin of 10 makes the marker 20 wider and 20 taller, and it follows the box when that is
// resized.
void HUDTargetBox_LockController::SetMargin(float margin) {
    if (!rectTransform) return;
    rectTransform->anchorMin = glm::vec2(0.0f);
    rectTransform->anchorMax = glm::vec2(1.0f);
    rectTransform->anchoredPosition = glm::vec2(0.0f);
    rectTransform->sizeDelta = glm::vec2(2.0f * margin);
}

void HUDTargetBox_LockController::SetProgress(float fraction, bool locked) {
    if (progressFill) progressFill->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
    if (!stateText) return;
    const std::string& label = locked ? lockedLabel : lockingLabel;
    if (stateText->text != label) stateText->text.assign(label);
}

void HUDTargetBox_LockController::describe(engine::Schema<HUDTargetBox_LockController>& s) {
    s.field("rectTransform", &HUDTargetBox_LockController::rectTransform)
        .field("progressFill", &HUDTargetBox_LockController::progressFill)
        .field("stateText", &HUDTargetBox_LockController::stateText)
        .field("lockingLabel", &HUDTargetBox_LockController::lockingLabel)
        .field("lockedLabel", &HUDTargetBox_LockController::lockedLabel);
}

}  // namespace Halden::Skirmish

namespace Halden::Skirmish::Radar {
namespace {

// Counts written without formatting: a box rarely carries more than a handful of locks.
const std::string& countLabel(int n) {
    // Static storage keeps the returned reference valid after the call. 9 gives "9", while 10 and
    // anything negative give "9+".
    static const std::array<std::string, 10> labels{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const std::string many = "9+";
    return n >= 0 && n < 10 ? labels[static_cast<std::size_t>(n)] : many;
}

}  // namespace

void HUDTargetBox_LocksController::AddLock(TargetLocker* locker) {
    // The index rests at -1, so the first call takes entry 0. Calls past the last entry return
    // before numLocks is raised, so the count never exceeds the number of markers.
    ++lastUsedIndex;
    if (!locker || lastUsedIndex >= static_cast<int>(lockBoxes.size())) return;
    HUDTargetBox_LockController* box = lockBoxes[static_cast<std::size_t>(lastUsedIndex)].get();
    if (!box) return;
    box->Activate();
    const float elapsed = static_cast<float>(engine::Time::time()) - locker->lockStateChangeTime;
    switch (locker->lockState) {
        case LockState::NoLock:
            box->Deactivate();
            break;
        case LockState::Locking:
            box->SetMargin(lockingMargin);
            // 0.5 s into a lockingTime of 2 s the fill is 0.25. A lockingTime of zero or less
            // shows as full, which avoids the division.
            box->SetProgress(locker->lockingTime > 0.0f ? elapsed / locker->lockingTime : 1.0f, false);
            break;
        case LockState::Locked: {
            // The margin tightens linearly after the lock: with the default values, 0.25 s gives t
            // = 0.5 and a margin of 10 - 0.5 * 6 = 7, and from 0.5 s on it stays at 4.
            const float t = animationTime > 0.0f ? std::clamp(elapsed / animationTime, 0.0f, 1.0f) : 1.0f;
            box->SetMargin(lockingMargin - t * (lockingMargin - lockedMargin));
            box->SetProgress(1.0f, true);
            break;
        }
    }
    ++numLocks;
    showCount();
}

void HUDTargetBox_LocksController::ResetLocks() {
    for (auto& b : lockBoxes) {
        if (b) b->Deactivate();
    }
    numLocks = 0;
    lastUsedIndex = -1;
    showCount();
}

void HUDTargetBox_LocksController::showCount() {
    if (!numLocksText) return;
    const std::string& label = countLabel(numLocks);
    if (numLocksText->text != label) numLocksText->text.assign(label);
}

void HUDTargetBox_LocksController::onEnable() {
    ResetLocks();
}

void HUDTargetBox_LocksController::update() {
    // The HUD draws after the frame step, so clearing here leaves exactly one frame's locks on screen.
    ResetLocks();
}

void HUDTargetBox_LocksController::describe(engine::Schema<HUDTargetBox_LocksController>& s) {
    s.field("numLocksText", &HUDTargetBox_LocksController::numLocksText)
        .field("lockBoxes", &HUDTargetBox_LocksController::lockBoxes)
        .field("lockingMargin", &HUDTargetBox_LocksController::lockingMargin)
        .field("lockedMargin", &HUDTargetBox_LocksController::lockedMargin)
        .field("animationTime", &HUDTargetBox_LocksController::animationTime);
}

}  // namespace Halden::Skirmish::Radar
