// The radar scope: one widget per tracked target within range, placed by distance, and the HUD
// manager switching its components together.

#include "combat/Vehicle.h"
#include "hud/HUDManager.h"
#include "hud/HUDRadarWidget.h"
#include "tests/hud/HudFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

// Counts the widgets in use, which can be fewer than the pool holds.
int widgets(HUDRadar& r) {
    return r.radarWidgetContainers[0].usedCount();
}

// Each change is followed by two steps, so the count does not depend on whether the tracker or the
// scope updates first within a frame. The pool reaches three widgets with target C and stays at
// that size while the count falls back to one.
TEST_F(HudFixture, WidgetCountFollowsTargetsEnteringLeavingAndDying) {
    radar_->clampToBorder = false;
    Trackable* a = enemy("A", {0, 0, 100});
    Trackable* b = enemy("B", {50, 0, 0});
    h_.step(2);
    EXPECT_EQ(widgets(*radar_), 2);
    enemy("C", {0, 0, 300});
    h_.step(2);
    EXPECT_EQ(widgets(*radar_), 3);
    a->node()->setPosition({0, 0, 900});  // leaves the tracker's range
    h_.step(2);
    EXPECT_EQ(widgets(*radar_), 2);
    b->node()->destroy();  // dies
    h_.step(2);
    EXPECT_EQ(widgets(*radar_), 1);
    // What is not shown is hidden, not destroyed.
    EXPECT_EQ(radar_->radarWidgetContainers[0].cachedComponents.size(), 3u);
    // Widgets in use fill the front of the pool, so with one in use index 1 is the first spare.
    EXPECT_FALSE(radar_->radarWidgetContainers[0].cachedComponents[1].object->activeSelf());
}

// The fixture's scope radius and the display range are both 100, so with exponent 1 a world unit
// is one unit on the scope. The radius fraction is 1 - (1 - distance / range)^exponent; a larger
// exponent pushes near targets outwards and leaves the rim where it is. World z becomes the
// scope's y, and the 2D display drops the world height.
TEST_F(HudFixture, ScopePositionCompressesDistanceTowardsTheRim) {
    radar_->radarDisplayRange = 100.0f;
    radar_->VerticalAxisZ = true;
    radar_->display2D = true;
    struct Case {
        glm::vec3 rel;
        float exponent;
        bool clamp;
        bool drawn;
        glm::vec3 at;
    };
    const Case cases[] = {
        {{0, 0, 50}, 1.0f, false, true, {0, 50, 0}},      // ahead: up on the scope, halfway
        {{0, 0, 100}, 1.0f, false, true, {0, 100, 0}},    // exactly at range: on the rim
        {{0, 0, 100.5f}, 1.0f, false, false, {}},         // just beyond: hidden
        {{0, 0, 100.5f}, 1.0f, true, true, {0, 100, 0}},  // unless pinned to the rim
        {{50, 0, 0}, 2.0f, false, true, {75, 0, 0}},      // 1 - (1 - 0.5)^2 = 0.75
        {{0, 30, 40}, 1.0f, false, true, {0, 40, 0}},     // flattened: the height is dropped
    };
    for (const Case& c : cases) {
        radar_->scaleExponent = c.exponent;
        radar_->clampToBorder = c.clamp;
        glm::vec3 at(0.0f);
        bool clamped = false;
        EXPECT_EQ(radar_->ScopePosition(c.rel, at, clamped), c.drawn);
        // A hidden target has no expected position, so only the return value is checked.
        if (!c.drawn) continue;
        EXPECT_NEAR(at.x, c.at.x, 1e-3f);
        EXPECT_NEAR(at.y, c.at.y, 1e-3f);
        EXPECT_NEAR(at.z, c.at.z, 1e-3f);
    }
}

// Full zoom brings the display range down to zero, so even a target 10 units away lies outside it.
// Border clamping must be off, or the target would be pinned to the rim and still counted. The
// last step shows that a negative zoom is held at 0.
TEST_F(HudFixture, FullZoomLeavesEveryTargetOutOfRange) {
    radar_->clampToBorder = false;
    enemy("A", {0, 0, 10});
    radar_->SetZoom(1.0f);
    h_.step(2);
    EXPECT_FLOAT_EQ(radar_->radarDisplayRange, 0.0f);
    EXPECT_EQ(widgets(*radar_), 0);
    radar_->SetZoom(-3.0f);
    EXPECT_FLOAT_EQ(radar_->currentZoom, 0.0f);
}

TEST_F(HudFixture, ManagerSwitchesOffWithItsVehicle) {
    engine::Node* vehicleNode = scene_->createRoot("Mech");
    auto* vehicle = vehicleNode->addComponent<Vehicle>();
    engine::Node* hudRoot = vehicleNode->createChild("HUD");
    // The HUD root is inactive while it is assembled, so the piece and its component already exist
    // when the manager becomes active and collects them.
    hudRoot->setActive(false);
    engine::Node* piece = hudRoot->createChild("Piece");
    auto* component = piece->addComponent<HUDComponent>();
    auto* manager = hudRoot->addComponent<HUDManager>();
    hudRoot->setActive(true);
    h_.step();
    ASSERT_EQ(manager->hudComponents.size(), 1u);
    EXPECT_TRUE(manager->activated);
    EXPECT_TRUE(component->activated);
    manager->SetHUDCamera(camera_);
    EXPECT_EQ(component->hudCamera.get(), camera_);
    // No frame runs between this call and the checks, so the switch-off has to happen within
    // Destroy itself.
    vehicle->Destroy();
    EXPECT_FALSE(manager->activated);
    EXPECT_FALSE(component->activated);
    EXPECT_FALSE(piece->activeSelf());
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
