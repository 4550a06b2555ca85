// Typed values, defaults, keys and removal, on both an in-memory and a file store.

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace engine {
namespace {

using Written = std::variant<std::monostate, int, float, std::string>;

// Runs the same checks against an in-memory store and a file store, chosen by the fixture's bool
// parameter. The table rows pair one written value with the result expected from each typed read,
// and the fixture's write helper picks the setter from the type the variant holds. Each test gets
// a fresh store, and a shared teardown check fails it if anything was logged at warning level or
// above. The last test stands apart and covers the process-wide current store.
struct ValueCase {
    const char* name;
    Written written;
    int expectInt;  // reads use the defaults -7, -1.5f and "default"
    float expectFloat;
    std::string expectString;
};

// A read of another type gives its default and does not convert: 3.0f read as an int gives -7, and
// so does the string "7". Strings with a zero byte are built with an explicit length, since
// "a\0b\xff\n" would otherwise end after "a".
const ValueCase kValueCases[] = {
    {"missing", std::monostate{}, -7, -1.5f, "default"},
    {"int", 42, 42, -1.5f, "default"},
    {"int zero", 0, 0, -1.5f, "default"},
    {"int min", INT_MIN, INT_MIN, -1.5f, "default"},
    {"int max", INT_MAX, INT_MAX, -1.5f, "default"},
    {"float", 2.5f, -7, 2.5f, "default"},
    {"float with integral value", 3.0f, -7, 3.0f, "default"},
    {"float smallest denormal", std::numeric_limits<float>::denorm_min(), -7,
     std::numeric_limits<float>::denorm_min(), "default"},
    {"float not exact in decimal", 0.1f, -7, 0.1f, "default"},
    {"float infinity", -std::numeric_limits<float>::infinity(), -7, -std::numeric_limits<float>::infinity(),
     "default"},
    {"string of digits", std::string("7"), -7, -1.5f, "7"},
    {"empty string", std::string(), -7, -1.5f, ""},
    {"string with any bytes", std::string("a\0b\xff\n", 5), -7, -1.5f, std::string("a\0b\xff\n", 5)},
    {"long string", std::string(300000, 'x'), -7, -1.5f, std::string(300000, 'x')},
};

class StoreValues : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        store_ = GetParam() ? Store::open(dir_ / "store.db") : Store::openInMemory();
        ASSERT_NE(store_, nullptr);
    }
    void TearDown() override {
        // Runs after each test body while the store is still open, so messages from closing it are
        // not counted.
        EXPECT_EQ(log_.countAtLeast(log::Level::Warn), 0) << "unexpected warning or error";
    }

    // get_if gives null for a type the variant does not hold, so at most one setter runs, and none
    // for monostate. The setters' results are dropped here; a failed write shows up in the reads
    // that follow.
    void write(std::string_view key, const Written& value) {
        if (auto* i = std::get_if<int>(&value)) store_->setInt(key, *i);
        if (auto* f = std::get_if<float>(&value)) store_->setFloat(key, *f);
        if (auto* s = std::get_if<std::string>(&value)) store_->setString(key, *s);
    }

    log::Capture log_;
    testing::TempDir dir_;
    // Declared last and so destroyed first: the store closes before its directory is deleted.
    std::unique_ptr<Store> store_;
};

TEST_P(StoreValues, ReadsReturnTheValueOnlyForItsOwnType) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.name);
        // The rows share one key, so each starts from an empty store. The "missing" row writes
        // nothing and would otherwise see whatever was left there.
        store_->removeAll();
        write("key", c.written);
        EXPECT_EQ(store_->getInt("key", -7), c.expectInt);
        // Bit equality: a stored float must come back exactly, sign and all.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store_->getFloat("key", -1.5f)),
                  std::bit_cast<std::uint32_t>(c.expectFloat));
        EXPECT_EQ(store_->getString("key", "default"), c.expectString);
        EXPECT_EQ(store_->has("key"), !std::holds_alternative<std::monostate>(c.written));
    }
}

TEST_P(StoreValues, NanRoundTrips) {
    store_->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // NaN is not equal to itself, so an equality check would fail even on a correct read. The
    // default 1.0f is not NaN and would give a lost value away.
    EXPECT_TRUE(std::isnan(store_->getFloat("nan", 1.0f)));
    EXPECT_EQ(store_->getInt("nan", 5), 5);
    EXPECT_EQ(store_->getString("nan", "d"), "d");
}

TEST_P(StoreValues, AWriteReplacesTheValueAndItsType) {
    store_->setInt("k", 1);
    store_->setString("k", "text");
    // A key holds one value of one type: the string has replaced the int, and no older int shows
    // through.
    EXPECT_EQ(store_->getInt("k", -1), -1);
    EXPECT_EQ(store_->getString("k", ""), "text");
    store_->setFloat("k", 0.5f);
    EXPECT_EQ(store_->getString("k", "gone"), "gone");
    EXPECT_EQ(store_->getFloat("k", 0.0f), 0.5f);
    store_->setFloat("k", 0.25f);
    EXPECT_EQ(store_->getFloat("k", 0.0f), 0.25f);
}

TEST_P(StoreValues, KeysAreExactBytes) {
    const std::string keys[] = {
        "a",
        "A",
        "",
        " ",
        "a ",
        "nul",
        std::string("nul\0", 4),
        std::string("nul\0inside", 10),
        "\xc3\xbcml\xc3\xa4ut",
        "\xff\xfe",
        "'; DROP TABLE entries; --",
        "%",
        "_",
        "?1",
        std::string(2000, 'k'),
    };
    // All keys are written before any is read, so two keys taken for the same one would show. If
    // case were ignored, "a" would read 1, the value of "A", and not 0.
    for (int i = 0; i < int(std::size(keys)); ++i)
        store_->setInt(keys[i], i);
    for (int i = 0; i < int(std::size(keys)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store_->getInt(keys[i], -1), i);
        EXPECT_TRUE(store_->has(keys[i]));
    }
    EXPECT_FALSE(store_->has("b"));
    // A trailing zero byte counts as part of the key, so this is not the stored "a".
    EXPECT_FALSE(store_->has(std::string("a\0", 2)));
}

TEST_P(StoreValues, RemoveDeletesOneKeyAndRemoveAllEveryKey) {
    store_->setInt("a", 1);
    store_->setFloat("b", 2.0f);
    store_->setString("c", "3");

    store_->remove("b");
    // Removing an absent key must be quiet as well, since the teardown rejects any warning.
    store_->remove("never written");
    EXPECT_TRUE(store_->has("a"));
    EXPECT_FALSE(store_->has("b"));
    EXPECT_EQ(store_->getFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(store_->getString("c", ""), "3");

    store_->removeAll();
    EXPECT_FALSE(store_->has("a"));
    EXPECT_FALSE(store_->has("c"));
    store_->setInt("a", 4);
    EXPECT_EQ(store_->getInt("a", 0), 4);
}

TEST_P(StoreValues, CheckpointKeepsValues) {
    store_->setInt("a", 1);
    // This runs on the in-memory store too, where the call must also pass without a warning.
    store_->checkpoint();
    store_->setInt("b", 2);
    EXPECT_EQ(store_->getInt("a", 0), 1);
    EXPECT_EQ(store_->getInt("b", 0), 2);
}

// The lambda turns the parameter into the last part of the test name: false gives "InMemory" and
// true gives "File".
INSTANTIATE_TEST_SUITE_P(Backends, StoreValues, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "File" : "InMemory"; });

TEST(StoreCurrent, IsSetByHandAndClearedWhenThatStoreDies) {
    EXPECT_EQ(Store::current(), nullptr);
    auto a = Store::openInMemory();
    auto b = Store::openInMemory();
    // Takes a raw pointer, while `a` remains the owner.
    Store::setCurrent(a.get());
    EXPECT_EQ(Store::current(), a.get());
    b.reset();  // not current: no effect
    EXPECT_EQ(Store::current(), a.get());
    // Destroying the current store has to reset the pointer, or later callers would get one to a
    // dead object.
    a.reset();
    EXPECT_EQ(Store::current(), nullptr);
}

}  // namespace
}  // namespace engine
