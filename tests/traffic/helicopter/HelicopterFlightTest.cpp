// The wanted level's helicopter in a live scene with the real physics world: it flies in, circles
// the player at its height and radius, keeps out of buildings, lights the player, and flies the
// same way on every run.

#include <gtest/gtest.h>

#include <cstdio>

#include "HelicopterFlight.h"

namespace helicopter_testing {
namespace {

/// How long the flight in from 150 m may take before it circles (measured: 11.7 to 12.1 s in the
/// open, up to 16.2 s round or over a building).
constexpr float kArrivalBound = 22.0f;

TEST(HelicopterFlight, FliesInFrom150MetresAndHoldsTheOrbit) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 playerVelocity;
    };
    const Case cases[] = {
        {"level edge, player standing", {150.0f, 40.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"low and diagonal", {-106.0f, 12.0f, 106.0f}, {0.0f, 0.0f, 0.0f}},
        {"player walking away", {0.0f, 40.0f, -150.0f}, {0.0f, 0.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight f(c.start, c.playerVelocity);
        f.step();
        EXPECT_FALSE(f.controller_->isCircling()) << "idle while hidden";
        EXPECT_EQ(f.heli_->position(), c.start) << "a hidden helicopter does not move";
        f.activate();
        const std::optional<float> arrived = f.secondsToCircle(kArrivalBound);
        ASSERT_TRUE(arrived) << "still " << f.radius() << " m out at " << f.height() << " m";
        std::printf("[ %s ] circling after %.2f s\n", c.name, static_cast<double>(*arrived));

        f.h_.advance(5.0f);  // settling
        float worstHeight = 0.0f, worstRadius = 0.0f;
        for (int i = 0; i < 60 * 30; ++i) {
            f.step();
            worstHeight = std::max(worstHeight, std::abs(f.height() - f.controller_->orbitHeight));
            worstRadius = std::max(worstRadius, std::abs(f.radius() - f.controller_->orbitRadius));
        }
        EXPECT_LE(worstHeight, 2.0f);
        EXPECT_LE(worstRadius, 3.0f);
        // It goes round, not hovers at a point on the circle.
        EXPECT_NEAR(glm::length(f.controller_->velocity() - c.playerVelocity), f.controller_->orbitSpeed,
                    2.0f);
    }
}

TEST(HelicopterFlight, KeepsClearOfABuildingInItsWay) {
    struct Case {
        const char* name;
        Box building;
    };
    const Case cases[] = {
        // Far above its flight height: it has to go round.
        {"tower", {{75.0f, 75.0f, 0.0f}, {24.0f, 150.0f, 24.0f}}},
        // Too wide to go round in time: it has to climb over.
        {"long block", {{75.0f, 25.0f, 0.0f}, {14.0f, 50.0f, 300.0f}}},
        // Its roof sits under the flight line: crossing it, it keeps its height above the roof.
        {"roof under the path", {{75.0f, 34.0f, 0.0f}, {40.0f, 68.0f, 40.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight f(glm::vec3(150.0f, 40.0f, 0.0f));
        f.building(c.building);
        f.activate();
        float closest = 1e9f;
        bool circled = false;
        int i = 0;
        for (; i < 60 * 40 && !circled; ++i) {
            f.step();
            closest = std::min(closest, c.building.distanceOutside(f.heli_->position()));
            circled = f.controller_->isCircling();
        }
        // The hull's corners reach 5.9 m from its centre.
        EXPECT_GT(closest, 5.9f);
        std::printf("[ %s ] closest %.2f m, circling after %.2f s\n", c.name, static_cast<double>(closest),
                    i / 60.0);
        EXPECT_TRUE(circled) << "stuck " << f.radius() << " m out at " << f.height() << " m";
    }
}

TEST(HelicopterFlight, TheSearchlightStaysOnThePlayer) {
    Flight f(glm::vec3(150.0f, 40.0f, 0.0f), glm::vec3(2.0f, 0.0f, 1.0f));
    f.activate();
    float worst = 0.0f;
    for (int i = 0; i < 60 * 30; ++i) {
        f.step();
        worst = std::max(worst, f.lightError());
    }
    EXPECT_LT(worst, 2.0f);
    // The cone reaches the player.
    const float reach = glm::distance(f.controller_->searchlight->position(), f.player_->position());
    EXPECT_NEAR(f.controller_->beam->localScale().z, reach, 0.5f);
}

TEST(HelicopterFlight, SpinsItsRotors) {
    Flight f(glm::vec3(150.0f, 40.0f, 0.0f));
    f.activate();
    f.step();
    const glm::quat main = f.controller_->mainRotor->localRotation();
    const glm::quat tail = f.controller_->tailRotor->localRotation();
    f.step();
    EXPECT_GT(engine::angleBetween(main * glm::vec3(0, 0, 1),
                                   f.controller_->mainRotor->localRotation() * glm::vec3(0, 0, 1)),
              10.0f);
    EXPECT_GT(engine::angleBetween(tail * glm::vec3(0, 0, 1),
                                   f.controller_->tailRotor->localRotation() * glm::vec3(0, 0, 1)),
              10.0f);
}

TEST(HelicopterFlight, TwoRunsFlyTheSameWay) {
    auto fly = [] {
        Flight f(glm::vec3(150.0f, 40.0f, 20.0f), glm::vec3(1.0f, 0.0f, -1.0f));
        f.building({{75.0f, 75.0f, 10.0f}, {24.0f, 150.0f, 24.0f}});
        f.activate();
        f.h_.advance(25.0f);
        return std::make_pair(f.heli_->position(), f.heli_->rotation());
    };
    const auto a = fly();
    const auto b = fly();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

}  // namespace
}  // namespace helicopter_testing
