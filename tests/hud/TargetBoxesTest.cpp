// Target boxes: placement on and off screen, border clamping, lock and lead markers, distance
// labels and the pools they come from.

#include <cmath>

#include "engine/core/Time.h"
#include "hud/HUDDistanceLookup.h"
#include "hud/HUDTargetBoxLeads.h"
#include "hud/HUDTargetBoxLocks.h"
#include "hud/HUDTargetBoxesFunctions.h"
#include "radar/TargetLeader.h"
#include "tests/hud/HudFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

using F = HUDTargetBoxesFunctions;

// Walks one target from the centre to the right and out of view, checking at each stop which form
// of the box is shown and where it sits.
TEST_F(HudFixture, BoxFollowsItsTargetAndTurnsIntoAnArrowAtTheEdge) {
    Trackable* t = enemy("Enemy", {0, 0, 50});
    frame();
    HUDTargetBox* b = box(0);
    ASSERT_TRUE(b);
    EXPECT_TRUE(shown(*b, "OnScreen"));
    EXPECT_FALSE(shown(*b, "OffScreen"));
    EXPECT_NEAR(b->rectTransform->anchoredPosition.x, 0.0f, 0.5f);

    // To the right, still in view: the box moves right with the projection.
    t->node()->setPosition({10, 0, 50});
    frame();
    // With the last argument true the viewport position counts from the centre, so the edges lie
    // at -0.5 and 0.5 and multiplying by the canvas size gives the anchored position directly.
    const glm::vec3 v = F::GetViewportPosition(t->aimPoint(), *camera_, true);
    EXPECT_NEAR(b->rectTransform->anchoredPosition.x, v.x * canvas_->size().x, 0.5f);
    EXPECT_GT(b->rectTransform->anchoredPosition.x, 50.0f);
    EXPECT_TRUE(shown(*b, "OnScreen"));

    // Far to the right, past the edge: the arrow form, pinned to the right border, pointing right.
    t->node()->setPosition({200, 0, 50});
    frame();
    EXPECT_FALSE(shown(*b, "OnScreen"));
    EXPECT_TRUE(shown(*b, "OffScreen"));
    EXPECT_NEAR(b->rectTransform->anchoredPosition.x, 0.5f * canvas_->size().x, 0.5f);
    EXPECT_NEAR(b->node()->localEulerAngles().z, 0.0f, 0.5f);
}

// A plain perspective divide would flip a point behind the camera to the other side. The target is
// 5 left and 40 back, so its mirrored point lies well inside the view, yet the box must go all the
// way to the left border.
TEST_F(HudFixture, TargetBehindTheCameraIsOffScreenOnItsMirroredSide) {
    Trackable* t = enemy("Behind", {-5, 0, -40});
    const glm::vec3 v = F::GetViewportPosition(t->aimPoint(), *camera_, true);
    EXPECT_LT(v.z, 0.0f);
    EXPECT_LT(v.x, 0.0f);  // mirrored in front, it lies on the left
    frame();
    HUDTargetBox* b = box(0);
    ASSERT_TRUE(b);
    EXPECT_TRUE(shown(*b, "OffScreen"));
    EXPECT_NEAR(b->rectTransform->anchoredPosition.x, -0.5f * canvas_->size().x, 0.5f);
}

// A point outside the rectangle is pulled along its line to the centre until it meets the first
// border; its z becomes 0, and the angle of that line is returned in degrees.
TEST(HudFunctions, ClampToBorderLeavesThroughTheSideOrTheTop) {
    const HUDRect rect = HUDRect::centred({1, 1});
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
        float angle;
    };
    // The borders lie at 0.5 from the centre. (2, 0.5) is scaled by 0.5 / 2 = 0.25 to (0.5,
    // 0.125); (-0.2, 3) leaves through the top with 0.5 / 3 = 1/6. A point behind is pushed
    // outwards instead: (0.2, 0.1) grows by 2.5 to (0.5, 0.25). The last case has x = 0, where a
    // slope y / x would not exist.
    const Case cases[] = {
        {{0.2f, 0.1f, 1.0f}, {0.2f, 0.1f, 1.0f}, glm::degrees(std::atan2(0.1f, 0.2f))},  // inside: unchanged
        {{2.0f, 0.5f, 1.0f}, {0.5f, 0.125f, 0.0f}, glm::degrees(std::atan2(0.125f, 0.5f))},
        {{-0.2f, 3.0f, 1.0f}, {-0.2f / 6.0f, 0.5f, 0.0f}, glm::degrees(std::atan2(0.5f, -0.2f / 6.0f))},
        {{0.2f, 0.1f, -1.0f},
         {0.5f, 0.25f, 0.0f},
         glm::degrees(std::atan2(0.25f, 0.5f))},  // behind: to the border
        {{0.0f, -2.0f, 1.0f}, {0.0f, -0.5f, 0.0f}, -90.0f},
    };
    for (const Case& c : cases) {
        // A start value that no case expects, so an angle left unwritten is caught, also for the
        // point inside that is otherwise returned unchanged.
        float angle = 999.0f;
        const glm::vec3 out = F::ClampToBorder(c.in, rect, angle);
        EXPECT_NEAR(out.x, c.out.x, 1e-4f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.y, c.out.y, 1e-4f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.z, c.out.z, 1e-4f);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
    }
}

// On a screen twice as wide as high, 0.1 of the width is as long as 0.2 of the height. Viewport
// units differ per axis, so the x share has to be divided by the aspect ratio or the ring would be
// drawn as an ellipse.
TEST_F(HudFixture, CenterRadialRingIsCorrectedForTheAspectRatio) {
    engine::Screen::setSize(2000, 1000);
    boxes_->targetBoxOffScreenMode = TargetBoxOffScreenMode::CenterRadial;
    enemy("Right", {400, 0, 10});
    frame();
    HUDTargetBox* b = box(0);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->rectTransform->anchoredPosition.x / canvas_->size().x, 0.1f, 1e-3f);
    EXPECT_NEAR(b->rectTransform->anchoredPosition.y, 0.0f, 0.5f);
}

// Follows a lock from no target through locking to locked and back, with a second locker joining
// late. Markers are handed out per locker that aims at this target, so the second one stays hidden
// until then.
TEST_F(HudFixture, LockMarkersFollowTheLockersState) {
    Trackable* t = enemy("Enemy", {0, 0, 50});
    auto* locker = scene_->createRoot("Locker")->addComponent<TargetLocker>();
    locker->lockingTime = 0.2f;
    auto* second = scene_->createRoot("Locker2")->addComponent<TargetLocker>();
    boxes_->targetLockers = {locker, second};
    frame();
    HUDTargetBox* b = box(0);
    ASSERT_TRUE(b);
    auto* locks = b->locksController.get();
    // Asks for activity in the whole hierarchy, so a marker also counts as hidden when one of its
    // parents is switched off.
    auto lockShown = [&](int i) {
        return locks->lockBoxes[static_cast<std::size_t>(i)]->node()->activeInHierarchy();
    };
    // The size covers both sides, so half of it is the margin on one side: 20 gives 10.
    auto margin = [&](int i) {
        return locks->lockBoxes[static_cast<std::size_t>(i)]->rectTransform->sizeDelta.x / 2;
    };
    EXPECT_FALSE(lockShown(0));  // no locker aims at it

    locker->SetTarget(t);
    frame();
    ASSERT_EQ(locker->lockState, LockState::Locking);
    EXPECT_TRUE(lockShown(0));
    EXPECT_EQ(locks->numLocks, 1);
    EXPECT_FLOAT_EQ(margin(0), 10.0f);
    // The lock's progress reads on the box: the share of the locking time gone by.
    auto* lock0 = locks->lockBoxes[0].get();
    h_.advance(0.1f);
    // Updates the boxes directly, so that the drawn values and the clock read just below belong to
    // the same moment.
    boxes_->OnUpdateHUD();
    ASSERT_EQ(locker->lockState, LockState::Locking);
    // The lock state's own time stamp is the start of the progress. Roughly 0.1 of 0.2 seconds
    // have passed, so the bar stands near one half, well between the two limits.
    const float sinceLocking = static_cast<float>(engine::Time::time()) - locker->lockStateChangeTime;
    EXPECT_NEAR(lock0->progressFill->fillAmount, sinceLocking / 0.2f, 1e-3f);
    EXPECT_GT(lock0->progressFill->fillAmount, 0.3f);
    EXPECT_LT(lock0->progressFill->fillAmount, 0.9f);
    EXPECT_EQ(lock0->stateText->text, "LOCKING");

    ASSERT_TRUE(h_.runUntil([&] { return locker->lockState == LockState::Locked; }, 1.0f));
    h_.runUntil([&] { return engine::Time::time() - locker->lockStateChangeTime >= 0.25; }, 1.0f);
    boxes_->OnUpdateHUD();
    const float elapsed = static_cast<float>(engine::Time::time()) - locker->lockStateChangeTime;
    // Once locked, the margin shrinks from 10 to 4 over half a second and then stays there. At
    // 0.25 seconds it is 10 - 6 * 0.5 = 7.
    EXPECT_NEAR(margin(0), 10.0f - 6.0f * std::min(elapsed / 0.5f, 1.0f), 1e-3f);
    // The margin falls by 12 per second, so 0.2 allows for about 0.017 seconds of overshoot in the
    // wait above.
    EXPECT_NEAR(margin(0), 7.0f, 0.2f);
    EXPECT_FLOAT_EQ(lock0->progressFill->fillAmount, 1.0f);
    EXPECT_EQ(lock0->stateText->text, "LOCKED");
    h_.advance(0.5f);
    boxes_->OnUpdateHUD();
    EXPECT_FLOAT_EQ(margin(0), 4.0f);

    second->SetTarget(t);
    frame();
    EXPECT_TRUE(lockShown(1));
    // The count sits on the first marker and gives the number of lockers on the target, not the
    // index of a marker.
    EXPECT_EQ(b->node()->find("Locks/Lock0/Count/Label")->getComponent<engine::ui::Text>()->text, "2");

    // Out of the lock cone the lockers drop to no lock, and the markers go.
    t->node()->setPosition({200, 0, 50});
    frame();
    EXPECT_EQ(locker->lockState, LockState::NoLock);
    EXPECT_FALSE(lockShown(0));
    EXPECT_FALSE(lockShown(1));
}

TEST_F(HudFixture, LeadMarkerSitsAtTheProjectedLeadPoint) {
    Trackable* t = enemy("Enemy", {0, 0, 50});
    LinkableVariable velocity;
    velocity.key = "Velocity";
    velocity.variableType = LinkableVariableType::Vector3;
    velocity.vector3Value = {10, 4, 0};
    t->variables.push_back(velocity);
    // The dictionary must point at the copy inside the vector, not at the local variable. Another
    // push_back after this line could move the vector's storage and leave the pointer dangling.
    t->variablesDictionary["Velocity"] = &t->variables.back();
    auto* leader = scene_->createRoot("Leader")->addComponent<TargetLeader>();
    // At speed 50 and a range of 50 the flight takes about a second, in which the target moves
    // about 11 units; that keeps the lead point clearly apart from the target.
    leader->interceptSpeed = 50.0f;
    leader->SetTarget(t);
    boxes_->targetLeaders = {leader};
    frame();
    ASSERT_GT(glm::distance(leader->leadTargetPosition, t->aimPoint()), 1.0f);  // it really leads
    HUDTargetBox* b = box(0);
    ASSERT_TRUE(b);
    auto* lead = b->leadTargetBoxesController->leadTargetBoxes[0].get();
    ASSERT_TRUE(lead->box->node()->activeInHierarchy());
    const glm::vec2 boxAt = b->rectTransform->anchoredPosition;
    const glm::vec3 v = F::GetViewportPosition(leader->leadTargetPosition, *camera_, true);
    // The marker is placed relative to its target box, so the box's own position is taken off the
    // projected lead point.
    const glm::vec2 expected = glm::vec2(v) * canvas_->size() - boxAt;
    const glm::vec2 markerAt = lead->box->rectTransform()->anchoredPosition;
    EXPECT_NEAR(markerAt.x, expected.x, 0.5f);
    EXPECT_NEAR(markerAt.y, expected.y, 0.5f);
    // The line runs from the box centre to the marker.
    const auto* line = lead->line->rectTransform();
    // The line is placed by its middle, stretched to the marker's distance and turned towards it.
    // A marker at (30, 40) needs a line at (15, 20), 50 long and turned by about 53 degrees.
    EXPECT_NEAR(line->anchoredPosition.x, markerAt.x / 2.0f, 1e-3f);
    EXPECT_NEAR(line->sizeDelta.x, glm::length(markerAt), 1e-3f);
    EXPECT_NEAR(lead->line->node()->localEulerAngles().z, glm::degrees(std::atan2(markerAt.y, markerAt.x)),
                0.1f);
    // A leader aiming elsewhere draws no marker on this box.
    leader->SetTarget(nullptr);
    frame();
    EXPECT_FALSE(lead->box->node()->activeInHierarchy());
}

// The boxes are reused from frame to frame: the pool may grow to the number of targets, five here,
// and must neither grow nor shrink after that.
TEST_F(HudFixture, PoolsStopGrowingOnceEveryTargetHasABox) {
    for (int i = 0; i < 5; ++i)
        enemy("E" + std::to_string(i), {i * 3.0f - 6.0f, 0, 60});
    frame();
    const std::size_t made = boxes_->targetBoxContainers[0].cachedComponents.size();
    EXPECT_EQ(made, 5u);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(boxes_->targetBoxContainers[0].cachedComponents.size(), made);
    // A target leaving hides its box; the pool keeps it.
    scene_->find("E0")->destroy();
    // Two frames let the destruction take effect and the boxes be handed out again before the
    // counts are read.
    frame();
    frame();
    EXPECT_EQ(boxes_->targetBoxContainers[0].usedCount(), 4);
    // Boxes are handed out from the front, so with four targets left the spare one is the last,
    // index 4, whichever target went away.
    EXPECT_FALSE(boxes_->targetBoxContainers[0].cachedComponents[4].object->activeSelf());
    // Switching the boxes off hides every box on the canvas.
    boxes_->Deactivate();
    for (const auto& e : boxes_->targetBoxContainers[0].cachedComponents)
        EXPECT_FALSE(e.object->activeSelf());
}

TEST(HudDistanceLookup, LabelsFromTheTables) {
    engine::testing::Harness h;
    registerRadarHudTypes();
    auto& scene = h.runtime().activate(std::make_unique<engine::Scene>("Lookup"));
    scene.createRoot("Lookup")->addComponent<HUDDistanceLookup>();
    ASSERT_TRUE(HUDDistanceLookup::Instance);
    // Values are cut off, not rounded: 199.9 gives 199 and 9999 gives 9.9. The unit changes at
    // exactly 200 and the table ends at exactly 10000. 1200 sits right on a step, where a small
    // float error would give 1.1.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0 M"},       {150.0f, "150 M"},        {199.9f, "199 M"},
        {200.0f, "0.2 KM"},  {1234.0f, "1.2 KM"},      {1200.0f, "1.2 KM"},
        {9999.0f, "9.9 KM"}, {10000.0f, "OutOfRange"}, {50000.0f, "OutOfRange"},
    };
    for (const auto& [m, label] : cases)
        EXPECT_EQ(HUDDistanceLookup::Lookup(m), label) << m;
    // A second lookup in the scene removes itself and leaves the first in charge.
    auto* first = HUDDistanceLookup::Instance;
    scene.createRoot("Again")->addComponent<HUDDistanceLookup>();
    EXPECT_EQ(HUDDistanceLookup::Instance, first);
    // The resolution snaps to one over a whole number, so that steps divide a unit evenly: 1 / 0.3
    // = 3.33 becomes 3, hence 1/3. Anything coarser than one unit, such as 5, is held at 1.
    EXPECT_FLOAT_EQ(HUDDistanceLookup::SnapResolution(0.3f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(HUDDistanceLookup::SnapResolution(5.0f), 1.0f);
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
