// Reads and writes allocate nothing on the C++ heap once the store is open (SQLite's own memory
// aside), so game code may call them every frame.

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "engine/testing/AllocationCounter.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

TEST(StoreAllocation, SteadyReadsAndWritesAllocateNothing) {
    testing::TempDir dir;
    auto store = Store::open(dir / "store.db");
    ASSERT_NE(store, nullptr);
    const auto round = [&](int i) {
        store->setInt("coins", i);
        store->setFloat("volume", float(i) * 0.5f);
        store->setString("name", "short");  // fits the small-string buffer of the result
        EXPECT_EQ(store->getInt("coins", -1), i);
        EXPECT_EQ(store->getFloat("volume", -1.0f), float(i) * 0.5f);
        EXPECT_EQ(store->getString("name", ""), "short");
        EXPECT_TRUE(store->has("coins"));
        store->remove("gone");
    };
    ASSERT_TRUE(testing::countsAllocations());
    round(0);
    const std::uint64_t before = testing::allocationCount();
    for (int i = 1; i <= 100; ++i)
        round(i);
    EXPECT_EQ(testing::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace engine
