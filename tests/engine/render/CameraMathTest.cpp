/*
 * Checks the camera, frustum and shadow math with plain numbers, without a window or device. View
 * and projection matrices are built first and then passed to the functions under test, whose
 * results are compared with values worked out by hand or with the input of the inverse function.
 * The tests pin down shared conventions: the camera looks along +z, screen y grows upwards, and
 * the z of a screen point is its depth in front of the camera in world units.
 */
#include "engine/render/CameraMath.h"
#include "engine/render/Frustum.h"
#include "engine/render/ShadowMath.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

// Compares axis by axis, so a failure names the axis and the tolerance applies to each component
// rather than to the distance.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// One camera setup for the round trip. The fov is read for perspective cameras only, so the
// orthographic case can leave it at 0.
struct CameraCase {
    glm::vec3 position;
    glm::vec3 eulerDegrees;  // pitch, yaw, roll
    float fov;
    bool orthographic;
    Rect viewport;  // pixels
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {};

// Takes points from camera space to the world, projects them to the screen and comes back in two
// ways: through screenToWorld, which needs the depth, and through screenToRay, which does not.
TEST_P(CameraRoundTrip, WorldToScreenToWorldAndRayHitTheSamePoint) {
    const CameraCase c = GetParam();
    const glm::mat4 view = viewMatrix(c.position, glm::quat(glm::radians(c.eulerDegrees)));
    const float aspect = c.viewport.width / c.viewport.height;
    const glm::mat4 projection =
        c.orthographic ? orthographic(8.0f, aspect, 0.3f, 500.0f) : perspective(c.fov, aspect, 0.3f, 500.0f);
    // The inverse view turns points chosen in camera space into world points, so the same list
    // lies in front of every camera whatever its position and rotation.
    const glm::mat4 toWorld = glm::inverse(view);
    // Points in camera space spread over the view, at several depths.
    for (const glm::vec3 local : {glm::vec3(0, 0, 5), glm::vec3(1.5f, -0.7f, 12), glm::vec3(-3, 2, 40),
                                  glm::vec3(0.2f, 0.1f, 0.5f), glm::vec3(-20, 15, 300)}) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        const glm::vec3 screen = worldToScreen(view, projection, c.viewport, world);
        // The screen z must return the camera-space depth itself, not a 0..1 depth value. The
        // tolerance grows with distance because float precision after projection falls off: at
        // depth 300 it is 0.3.
        EXPECT_NEAR(screen.z, local.z, 1e-3f * local.z);
        expectNear(screenToWorld(view, projection, c.viewport, screen), world, 2e-4f * local.z + 1e-4f);

        const Ray ray = screenToRay(view, projection, c.viewport, glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toPoint = world - ray.origin;
        // Projects the point onto the ray and compares the nearest ray point with it. This works
        // wherever the ray starts, which matters for the orthographic camera, whose rays do not
        // share one origin.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        expectNear(ray.origin + ray.direction * along, world, 2e-4f * local.z + 1e-4f);
    }
}

// The cases add one difficulty at a time: no rotation, then pitch and yaw, then a steep rolled
// camera with an offset viewport, and finally an orthographic camera.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
                         ::testing::Values(CameraCase{{0, 0, 0}, {0, 0, 0}, 60, false, {0, 0, 1280, 720}},
                                           CameraCase{{10, 5, -3}, {30, -45, 0}, 40, false, {0, 0, 320, 240}},
                                           CameraCase{
                                               {-2, 50, 7}, {80, 170, 10}, 90, false, {640, 100, 640, 360}},
                                           CameraCase{{3, 4, 5}, {20, 60, 0}, 0, true, {0, 0, 800, 600}}));

TEST(CameraMath, ScreenAxesFollowTheLeftHandedWorld) {
    const Rect vp{0, 0, 200, 100};
    // A vertical fov of 90 degrees gives tan(45) = 1, so at z = 10 the view reaches 10 up and,
    // with aspect 2, 20 to the side. The point (1, 0, 10) therefore lands at x = 100 + 100 * 1/20
    // = 105.
    const glm::mat4 projection = perspective(90.0f, 2.0f, 0.1f, 100.0f);
    const glm::mat4 view = viewMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Straight ahead is the viewport centre; +x is right, +y is up; the top edge is fov/2 up.
    expectNear(worldToScreen(view, projection, vp, {0, 0, 10}), {100, 50, 10}, 1e-3f);
    EXPECT_GT(worldToScreen(view, projection, vp, {1, 0, 10}).x, 100.0f);
    EXPECT_GT(worldToScreen(view, projection, vp, {0, 1, 10}).y, 50.0f);
    expectNear(worldToScreen(view, projection, vp, {0, 10, 10}), {100, 100, 10}, 1e-3f);
    // The negative depth is how a caller tells a point behind the camera from one in front, since
    // its x and y may still look valid.
    EXPECT_LT(worldToScreen(view, projection, vp, {0, 0, -10}).z, 0.0f);  // behind the camera

    // Turning 90 degrees about +y looks along +x; the viewport offset shifts the pixels.
    const glm::mat4 turned = viewMatrix({0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The point (7, 0, 0) is now straight ahead, so it lands in the viewport's centre: 50 + 200/2
    // = 150 and 20 + 100/2 = 70, at depth 7.
    expectNear(worldToScreen(turned, projection, {50, 20, 200, 100}, {7, 0, 0}), {150, 70, 7}, 1e-3f);
    expectNear(cameraForward(turned), {1, 0, 0}, 1e-5f);
    expectNear(worldToViewport(turned, projection, {7, 0, 0}), {0.5f, 0.5f, 7}, 1e-5f);
}

// The directions include one straight down, where the usual up vector is parallel to forward and
// gives no roll, and one of length 4, which shows that the input need not be normalised.
TEST(CameraMath, LookRotationPointsForwardAndKeepsUp) {
    for (const glm::vec3 forward :
         {glm::vec3(1, 0, 0), glm::vec3(0.3f, -0.8f, 0.2f), glm::vec3(0, -1, 0), glm::vec3(0, 0, -4)}) {
        const glm::quat q = lookRotation(forward);
        expectNear(q * glm::vec3(0, 0, 1), glm::normalize(forward), 1e-5f);
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(up, glm::normalize(forward)), 0.0f, 1e-5f);
        // A nearly vertical view has no meaningful upward side, so the sign of up.y is checked for
        // the other directions only.
        if (std::abs(forward.y) < 0.99f * glm::length(forward)) {
            EXPECT_GT(up.y, 0.0f);
        }
        expectNear(cameraForward(viewMatrix({1, 2, 3}, q)), glm::normalize(forward), 1e-5f);
        // The camera's position must be recoverable from the view matrix, which stores it rotated
        // and negated.
        expectNear(cameraPosition(viewMatrix({1, 2, 3}, q)), {1, 2, 3}, 1e-5f);
    }
}

// Fields of view by aspect: (vertical fov, aspect, expected vertical, expected horizontal).
struct FovCase {
    float fovY, aspect, wantY, wantX;
};

// The aspect scales the tangent of the half angle, not the angle itself. For 90 degrees and aspect
// 2 the result is 2 * atan(2), about 126.9 degrees, not 180.
float horizontalFov(float fovY, float aspect) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(fovY) * 0.5f) * aspect));
}

TEST(CameraMath, VerticalFovHoldsUpTo16By9AndHorizontalStopsGrowingPastIt) {
    const float h55 = horizontalFov(55.0f, 16.0f / 9.0f);  // about 87.5 degrees
    // Past 16:9 the tangent of the vertical half angle shrinks by 16:9 over the actual aspect. For
    // 2400x1080 that is 1.778 / 2.222 = 0.8, and for 32:9 it is 0.5, which are the factors in the
    // wanted values.
    const FovCase cases[] = {
        {55, 4.0f / 3.0f, 55, horizontalFov(55, 4.0f / 3.0f)},
        {55, 16.0f / 9.0f, 55, h55},
        {55, 2400.0f / 1080.0f, 2.0f * glm::degrees(std::atan(std::tan(glm::radians(27.5f)) * 0.8f)), h55},
        {55, 32.0f / 9.0f, 2.0f * glm::degrees(std::atan(std::tan(glm::radians(27.5f)) * 0.5f)), h55},
        {60, 0.5f, 60, horizontalFov(60, 0.5f)},  // portrait: vertical holds
    };
    for (const FovCase& c : cases) {
        const float y = fieldOfViewForAspect(c.fovY, c.aspect);
        EXPECT_NEAR(y, c.wantY, 1e-3f) << "aspect " << c.aspect;
        EXPECT_NEAR(horizontalFov(y, c.aspect), c.wantX, 1e-3f) << "aspect " << c.aspect;
    }
    // The projection drawn at 2400x1080 puts the 16:9 view's edge points at the screen's edges.
    const float aspect = 2400.0f / 1080.0f;
    const glm::mat4 p = perspective(fieldOfViewForAspect(55, aspect), aspect, 0.3f, 100.0f);
    // Takes a point 10 units ahead on the right edge of the 16:9 view. After the divide by w it
    // must lie at x = 1, the right edge of the wider screen.
    const glm::vec4 edge = p * glm::vec4(std::tan(glm::radians(h55 * 0.5f)) * 10.0f, 0, 10.0f, 1);
    EXPECT_NEAR(edge.x / edge.w, 1.0f, 1e-4f);
}

// The sphere test must include the radius: a sphere centred outside is kept as long as part of it
// reaches in. At z = 103 with radius 5 the near side is at 98, inside the far plane at 100; at z =
// 120 it is at 115.
TEST(Frustum, KeepsSpheresThatTouchTheViewOnly) {
    const glm::mat4 viewProjection =
        perspective(60.0f, 1.0f, 1.0f, 100.0f) * viewMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0));
    const Frustum frustum(viewProjection);
    EXPECT_TRUE(frustum.intersectsSphere({0, 0, 10}, 0.1f));
    EXPECT_FALSE(frustum.intersectsSphere({0, 0, -5}, 1.0f));   // behind
    EXPECT_FALSE(frustum.intersectsSphere({0, 0, 120}, 5.0f));  // past the far plane
    EXPECT_TRUE(frustum.intersectsSphere({0, 0, 103}, 5.0f));   // straddles it
    // tan(30 degrees) * 10 = 5.77 is the half width at z = 10.
    EXPECT_FALSE(frustum.intersectsSphere({7.5f, 0, 10}, 1.0f));
    // The distance counts at right angles to the slanted side plane. Here it is (6.5 - 5.77) *
    // cos(30) = 0.63, less than the radius of 1, while x = 7.5 gives 1.5 and is culled.
    EXPECT_TRUE(frustum.intersectsSphere({6.5f, 0, 10}, 1.0f));

    // The centre goes through the whole matrix: (0, 1, 0) scales to (0, 4, 0) and moves to (1, 6,
    // 3). The radius takes the largest axis scale, 0.5 * 4 = 2, so the sphere still encloses an
    // unevenly scaled mesh.
    const glm::vec4 s =
        transformSphere(glm::scale(glm::translate(glm::mat4(1), {1, 2, 3}), {1, 4, 2}), {0, 1, 0}, 0.5f);
    expectNear(glm::vec3(s), {1, 6, 3}, 1e-5f);
    EXPECT_FLOAT_EQ(s.w, 2.0f);
}

TEST(ShadowMath, FitCoversTheShadowedViewAndSnapsToTexels) {
    const glm::mat4 projection = perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    const glm::vec3 light(0.4f, -1.0f, 0.3f);
    const glm::mat4 view = viewMatrix({5, 3, -10}, lookRotation({0.2f, -0.3f, 1}));
    const ShadowFit fit = fitDirectionalShadow(view, projection, light, 50.0f, 1024);
    // Every point the camera sees up to the shadow distance projects into the map.
    const glm::mat4 lightViewProjection = shadowProjection(fit, -fit.radius, fit.radius) * fit.lightView;
    const glm::mat4 toWorld = glm::inverse(view);
    // The points sit close to the camera, midway, and near the 50 m limit. At depth 49 the half
    // height is 49 * tan(30) = 28.3, so 27 across and 15 up are well inside the view.
    for (const glm::vec3 local : {glm::vec3(0, 0, 0.3f), glm::vec3(27, 15, 49), glm::vec3(-27, -15, 49),
                                  glm::vec3(-27, 15, 49), glm::vec3(0, 0, 25)}) {
        const glm::vec4 p = lightViewProjection * (toWorld * glm::vec4(local, 1.0f));
        EXPECT_LE(std::abs(p.x), 1.0f);
        EXPECT_LE(std::abs(p.y), 1.0f);
        EXPECT_LE(std::abs(p.z), 1.0f);
    }
    EXPECT_LT(fit.radius, 70.0f);  // the far plane at 1000 m was cut at 50 m
    // Light space +z is the light's direction of travel.
    const glm::vec3 travel = glm::vec3(fit.lightView * glm::vec4(glm::normalize(light), 0.0f));
    expectNear(travel, {0, 0, 1}, 1e-5f);

    // Moving the camera by less than a texel sideways keeps the same snapped frame.
    const float texel = 2.0f * fit.radius / 1024.0f;
    // The first axis of light space, taken back to the world, gives a direction that moves the
    // camera along the shadow map's x axis.
    const glm::vec3 sideways = glm::vec3(glm::inverse(fit.lightView) * glm::vec4(1, 0, 0, 0));
    const glm::mat4 moved =
        viewMatrix(glm::vec3(5, 3, -10) + sideways * (texel * 0.01f), lookRotation({0.2f, -0.3f, 1}));
    const ShadowFit again = fitDirectionalShadow(moved, projection, light, 50.0f, 1024);
    // Both fits share the light's rotation, so the difference between their translations is how
    // far the map shifted. It must be a whole number of texels: usually 0, or 1 if the tiny move
    // crossed a snapping boundary. A fractional shift would make shadow edges shimmer as the
    // camera moves.
    const glm::vec3 offset = glm::vec3(again.lightView[3]) - glm::vec3(fit.lightView[3]);
    const float stepsX = offset.x / texel, stepsY = offset.y / texel;
    EXPECT_NEAR(stepsX, std::round(stepsX), 1e-2f);
    EXPECT_NEAR(stepsY, std::round(stepsY), 1e-2f);
}

}  // namespace
}  // namespace engine::render
