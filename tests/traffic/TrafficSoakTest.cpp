#include <gtest/gtest.h>

#include "tests/traffic/CityDrive.h"

using traffic::testing::driveCity;

// Ten minutes of city traffic: no two cars ever in one place, and the grid keeps moving.
TEST(TrafficSoak, TenMinutesOfCityTrafficNeverOverlapAndNeverJam) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const auto drive = driveCity(seed, 600.0);
        EXPECT_GE(drive.closest, 2.0f) << "seed " << seed;
        EXPECT_GT(drive.averageSpeed, 2.0f) << "seed " << seed;
        EXPECT_GE(drive.active, 36) << "seed " << seed;
    }
}
