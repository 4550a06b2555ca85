// Reads and writes allocate nothing on the C++ heap once the store is open (SQLite's own memory
// aside), so game code may call them every frame.

// Counting operator new over malloc and free is deliberate here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Not inlined: inlined into a caller, the free() would sit beside a visible operator new call and
// the compiler would flag the pair as mismatched, although both are these replacements.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    round(0);
    const long before = g_allocations.load();
    for (int i = 1; i <= 100; ++i)
        round(i);
    EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace engine
