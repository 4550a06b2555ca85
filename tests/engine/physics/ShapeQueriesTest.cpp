// Exact ray and swept-sphere tests: closed-form cases, then random casts checked against the definition
// (the hit is on the surface, nothing is touched before it, misses never come near).

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/ShapeQueries.h"

namespace engine::physics::geom {
namespace {

// Fixed cases compare a cast with a known distance and normal, mostly through tables handed to
// expectCase. The random tests draw shapes and casts from seeded generators and hand each result
// to checkSweep with a distance function for the shape. Those functions are built on the
// closest-point queries, so the casts are judged against a separate calculation, and the triangle
// query also has a table of its own. Boxes are centred on the origin and given by half extents.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 dir;
    bool hit;
    float t;
    glm::vec3 normal;
};

// A failed ASSERT_EQ returns from this helper only, so the caller's loop goes on to the next case.
// For an expected miss, t and normal are not compared.
void expectCase(const RayCase& c, bool found, const CastHit& h) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(found, c.hit);
    if (!found) return;
    // The tolerance grows with distances above 1: a hit at t = 8 may be off by 8e-4, one at 0.5 by
    // 1e-4.
    EXPECT_NEAR(h.t, c.t, 1e-4f * std::fmax(1.0f, c.t));
    EXPECT_NEAR(h.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(h.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(h.normal.z, c.normal.z, 1e-4f);
}

TEST(ShapeQueries, RayAgainstBoxCases) {
    const glm::vec3 unit(1.0f);
    // The half extent is 1, so a ray from y = 5 meets the top after 4. The ray from y = 50 would
    // need 49, beyond the limit of 10. Starting inside counts as a miss.
    const RayCase cases[] = {
        {"down onto top", {0.2f, 5, -0.3f}, {0, -1, 0}, true, 4.0f, {0, 1, 0}},
        {"from -x", {-3, 0.5f, 0}, {1, 0, 0}, true, 2.0f, {-1, 0, 0}},
        {"origin inside", {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"parallel outside", {0, 2, 0}, {1, 0, 0}, false, 0, {}},
        {"pointing away", {0, 5, 0}, {0, 1, 0}, false, 0, {}},
        {"too short", {0, 50, 0}, {0, -1, 0}, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        CastHit h;
        // h is bound by reference, so expectCase reads it after rayBox has filled it, whichever
        // argument is evaluated first.
        expectCase(c, rayBox(c.origin, glm::normalize(c.dir), unit, 10.0f, h), h);
    }
}

TEST(ShapeQueries, ShallowRayHitsHugeBox) {
    // 2000 m ground, 1 m thick, top at y = 0.5: from 4 m above towards a point on it 150 m away.
    const glm::vec3 half(1000.0f, 0.5f, 1000.0f);
    const glm::vec3 origin(-20.0f, 4.5f, 30.0f);
    for (int i = 0; i < 64; ++i) {
        // The last step reaches 63 * 0.098 = 6.17 rad, so the directions go almost once round the
        // circle.
        const float angle = static_cast<float>(i) * 0.098f;
        const glm::vec3 target =
            origin + glm::vec3(150.0f * std::cos(angle), -4.0f, 150.0f * std::sin(angle));
        const glm::vec3 d = glm::normalize(target - origin);
        CastHit h;
        ASSERT_TRUE(rayBox(origin, d, half, 200.0f, h)) << "angle " << angle;
        // Every target is sqrt(150^2 + 4^2) = 150.05 away, within the 200 limit.
        EXPECT_NEAR(h.t, glm::length(target - origin), 1e-3f);
        // Compared exactly: a face hit must return the axis itself, without rounding.
        EXPECT_EQ(h.normal, glm::vec3(0, 1, 0));
    }
}

TEST(ShapeQueries, RayAgainstSphereAndCapsuleCases) {
    const RayCase sphere[] = {
        {"head on", {0, 0, -10}, {0, 0, 1}, true, 8.0f, {0, 0, -1}},
        {"beside", {0, 2.5f, -10}, {0, 0, 1}, false, 0, {}},
        {"inside", {0, 0.5f, 0}, {0, 0, 1}, false, 0, {}},
    };
    for (const RayCase& c : sphere) {
        CastHit h;
        expectCase(c, raySphere(c.origin, c.dir, glm::vec3(0.0f), 2.0f, 20.0f, h), h);
    }
    // Capsule along y: segment from -1 to 1, radius 0.5.
    const glm::vec3 a(0, -1, 0), b(0, 1, 0);
    // At y = 1.2 the ray passes 0.2 above the upper cap's centre, where the cap is sqrt(0.5^2 -
    // 0.2^2) = 0.458 wide on each side. The hit is thus at x = -0.458, t = 4.542, with normal
    // (-0.917, 0.4, 0).
    const float capX = std::sqrt(0.25f - 0.04f);
    const RayCase capsule[] = {
        {"side", {-5, 0.3f, 0}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
        {"top cap", {0, 5, 0}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        {"cap shoulder",
         {-5, 1.2f, 0},
         {1, 0, 0},
         true,
         5.0f - capX,
         glm::normalize(glm::vec3(-capX, 0.2f, 0))},
        {"above", {-5, 1.6f, 0}, {1, 0, 0}, false, 0, {}},
        {"inside", {0, 0.9f, 0.1f}, {1, 0, 0}, false, 0, {}},
        {"along axis from below", {0, -4, 0}, {0, 1, 0}, true, 2.5f, {0, -1, 0}},
    };
    for (const RayCase& c : capsule) {
        CastHit h;
        expectCase(c, rayCapsule(c.origin, glm::normalize(c.dir), a, b, 0.5f, 20.0f, h), h);
    }
}

// Distance from p to the solid shapes used below (0 inside).
float boxDistance(const glm::vec3& p, const glm::vec3& half) {
    return glm::length(p - closestPointOnBox(p, half));
}

float triangleDistance(const glm::vec3& p, const glm::vec3 tri[3]) {
    return glm::length(p - closestPointOnTriangle(p, tri[0], tri[1], tri[2]));
}

// Three independent normal values favour no direction, while uniform coordinates in a cube would
// favour its corners. Very short vectors are drawn again because normalizing them is unreliable.
glm::vec3 randomUnit(std::mt19937& rng) {
    std::normal_distribution<float> n(0.0f, 1.0f);
    glm::vec3 v;
    do {
        v = {n(rng), n(rng), n(rng)};
    } while (glm::length(v) < 1e-3f);
    return glm::normalize(v);
}

// Checks one sphere cast against the definition: at the hit the sphere just touches the shape, and
// along the path before it (or the whole path for a miss) it never does.
template <class Distance>
void checkSweep(bool found, const CastHit& h, const glm::vec3& o, const glm::vec3& d, float r, float maxT,
                Distance&& distance, float scale) {
    // Float error grows with the coordinates, so the tolerance follows the size of the setup: a
    // scale of 15 allows 0.003.
    const float tol = 2e-4f * scale;
    // h.t is read only after a hit; a miss must stay clear over the full range.
    const float end = found ? h.t : maxT;
    for (int s = 0; s <= 400; ++s) {
        const float t = end * static_cast<float>(s) / 400.0f;
        // Just before the hit the distance is already about r, so sampling stops short of it and
        // leaves that point to the checks below.
        if (found && t >= h.t - tol) break;
        ASSERT_GT(distance(o + d * t), r - tol) << "touched before the reported hit at t=" << t;
    }
    if (!found) return;
    const glm::vec3 centre = o + d * h.t;
    EXPECT_NEAR(distance(centre), r, tol * 4.0f) << "not touching at the hit";
    EXPECT_NEAR(glm::length(h.normal), 1.0f, 1e-4f);
    // The normal points from the surface to the centre.
    EXPECT_NEAR(distance(centre - h.normal * r), 0.0f, tol * 4.0f);
}

TEST(ShapeQueries, RandomSphereCastsAgainstBoxesMatchTheDefinition) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(0.05f, 40.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 half(size(rng), size(rng), size(rng));
        const float r = size(rng) * 0.25f;
        // No sphere centre touching the box lies farther from the origin than this, so a start at
        // 2.5 times it is always clear.
        const float scale = glm::length(half) + r;
        // Aim near the box so edges and corners get grazed often.
        const glm::vec3 o = randomUnit(rng) * (scale * 2.5f);
        // The aim point may lie up to 1.2 r outside the faces, so some casts pass by the box.
        const glm::vec3 aim = glm::vec3(unit(rng), unit(rng), unit(rng)) * (half + glm::vec3(r * 1.2f));
        const glm::vec3 d = glm::normalize(aim - o);
        // The touching region ends at most 3.5 * scale along the path, so a miss never comes from
        // too short a range.
        const float maxT = scale * 5.0f;
        if (boxDistance(o, half) <= r) continue;
        CastHit h;
        const bool found = sphereCastBox(o, d, r, half, maxT, h);
        hits += found;
        checkSweep(
            found, h, o, d, r, maxT, [&](const glm::vec3& p) { return boxDistance(p, half); }, scale);
        // An ASSERT inside checkSweep leaves only checkSweep; this check ends the test at the
        // first bad cast.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Guards against a run that proves little: enough casts must hit, and at least one must not.
    EXPECT_GT(hits, 150);
    EXPECT_LT(hits, 400);
}

TEST(ShapeQueries, RandomSphereCastsAgainstTrianglesMatchTheDefinition) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-5.0f, 5.0f);
    std::uniform_real_distribution<float> radius(0.05f, 2.0f);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 tri[3] = {{coord(rng), coord(rng), coord(rng)},
                                  {coord(rng), coord(rng), coord(rng)},
                                  {coord(rng), coord(rng), coord(rng)}};
        const float r = radius(rng);
        // Vertices are at most 8.66 from the origin and r is at most 2, so a start at 15 is clear
        // of the triangle and a range of 40 passes right through.
        const glm::vec3 o = randomUnit(rng) * 15.0f;
        const glm::vec3 centroid = (tri[0] + tri[1] + tri[2]) / 3.0f;
        const glm::vec3 d =
            glm::normalize(centroid + glm::vec3(coord(rng), coord(rng), coord(rng)) * 0.6f - o);
        if (triangleDistance(o, tri) <= r) continue;
        CastHit h;
        const bool found = sphereCastTriangle(o, d, r, tri[0], tri[1], tri[2], 40.0f, h);
        hits += found;
        checkSweep(
            found, h, o, d, r, 40.0f, [&](const glm::vec3& p) { return triangleDistance(p, tri); }, 15.0f);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(hits, 100);
}

TEST(ShapeQueries, RandomRaysAgainstCapsulesMatchTheDefinition) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
    std::uniform_real_distribution<float> radius(0.1f, 2.0f);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 a(coord(rng), coord(rng), coord(rng));
        const glm::vec3 b(coord(rng), coord(rng), coord(rng));
        const float r = radius(rng);
        // Signed: negative inside, so a ray passing through the inside before its hit fails.
        auto distance = [&](const glm::vec3& p) {
            return glm::length(p - closestPointOnSegment(p, a, b)) - r;
        };
        // The capsule reaches at most 5.2 + 2 = 7.2 from the origin, so the ray starts outside and
        // its range of 30 goes past the far side.
        const glm::vec3 o = randomUnit(rng) * 12.0f;
        const glm::vec3 d =
            glm::normalize((a + b) * 0.5f + glm::vec3(coord(rng), coord(rng), coord(rng)) - o);
        CastHit h;
        const bool found = rayCapsule(o, d, a, b, r, 30.0f, h);
        hits += found;
        // A ray is a sweep of radius 0 against the capsule's surface.
        checkSweep(found, h, o, d, 0.0f, 30.0f, distance, 12.0f);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(hits, 100);
}

TEST(ShapeQueries, SphereCastBoxReportsEdgeAndCornerNormals) {
    const glm::vec3 half(1.0f);
    CastHit h;
    // Moving diagonally in x-y at the +x+y edge: touches the edge, normal along the diagonal.
    const glm::vec3 d = glm::normalize(glm::vec3(-1, -1, 0));
    ASSERT_TRUE(sphereCastBox(glm::vec3(5, 5, 0.3f), d, 0.5f, half, 20.0f, h));
    // The path runs straight at the edge, so contact comes one radius early: 5.657 - 0.5 = 5.157.
    EXPECT_NEAR(h.t, glm::length(glm::vec3(4, 4, 0)) - 0.5f, 1e-4f);
    EXPECT_NEAR(h.normal.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(h.normal.y, std::sqrt(0.5f), 1e-4f);
    // Straight at the corner.
    const glm::vec3 c = glm::normalize(glm::vec3(-1, -1, -1));
    ASSERT_TRUE(sphereCastBox(glm::vec3(4, 4, 4), c, 0.5f, half, 20.0f, h));
    EXPECT_NEAR(h.t, glm::length(glm::vec3(3, 3, 3)) - 0.5f, 1e-4f);
    EXPECT_NEAR(h.normal.z, std::sqrt(1.0f / 3.0f), 1e-4f);
    // Passing the corner region without touching: inside the grown box's corner, outside the rounding.
    EXPECT_FALSE(sphereCastBox(glm::vec3(1.45f, 1.45f, 5), glm::vec3(0, 0, -1), 0.5f, half, 20.0f, h));
}

TEST(ShapeQueries, ClosestPointOnTriangleRegions) {
    const glm::vec3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    // Covers each region once: three corners, three edges and the interior. For example, (3, 3, 5)
    // projects beyond the slanted edge x + y = 4 and is pulled back to its midpoint (2, 2, 0).
    struct Case {
        glm::vec3 p, expected;
    } cases[] = {
        {{-1, -1, 3}, a},        {{6, -1, 0}, b},        {{-1, 6, -2}, c},        {{2, -3, 1}, {2, 0, 0}},
        {{-2, 2, 0}, {0, 2, 0}}, {{3, 3, 5}, {2, 2, 0}}, {{1, 1, -7}, {1, 1, 0}},
    };
    for (const Case& k : cases) {
        const glm::vec3 q = closestPointOnTriangle(k.p, a, b, c);
        EXPECT_NEAR(glm::length(q - k.expected), 0.0f, 1e-5f) << k.p.x << "," << k.p.y << "," << k.p.z;
    }
}

}  // namespace
}  // namespace engine::physics::geom
