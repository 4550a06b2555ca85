#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

using engine::platform::DeviceInfo;
using engine::platform::deviceInfo;
using engine::platform::setDeviceInfoStandIn;

TEST(DeviceInfo, RealDeviceIsDescribed) {
    const DeviceInfo& real = deviceInfo();
    EXPECT_FALSE(real.operatingSystem.empty());
    EXPECT_GT(real.systemMemoryMb, 0);
    EXPECT_FALSE(real.isAndroid);  // the tests run on a desktop
}

TEST(DeviceInfo, StandInReplacesTheDeviceUntilCleared) {
    const DeviceInfo real = deviceInfo();
    setDeviceInfoStandIn(DeviceInfo{"Android OS 8.1.0 / API-27", 2047, true});
    EXPECT_EQ(deviceInfo().operatingSystem, "Android OS 8.1.0 / API-27");
    EXPECT_EQ(deviceInfo().systemMemoryMb, 2047);
    EXPECT_TRUE(deviceInfo().isAndroid);

    setDeviceInfoStandIn(DeviceInfo{"Android OS 9 / API-28", 1024, true});
    EXPECT_EQ(deviceInfo().systemMemoryMb, 1024) << "a second stand-in replaces the first";

    setDeviceInfoStandIn(std::nullopt);
    EXPECT_EQ(deviceInfo().operatingSystem, real.operatingSystem);
    EXPECT_EQ(deviceInfo().systemMemoryMb, real.systemMemoryMb);
    EXPECT_EQ(deviceInfo().isAndroid, real.isAndroid);
}

}  // namespace
