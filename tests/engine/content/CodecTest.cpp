// Field codecs chosen from the field's type: every width of integer, enums, lists, rotations and
// a type's own codec, read and written through the type-erased tables.

// First, alone: describing types must not pull the JSON library into a source.
#include "engine/content/Schema.h"
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "Schema.h includes the JSON library: component sources would all parse it"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/CodecJson.h"
#include "engine/core/MathUtil.h"

namespace engine::testing {
namespace {

enum class Shade : std::uint8_t { Light = 1, Dark = 2 };
/// An enum with its own content form ("dial-3"), which wins over reading enums by name.
enum class Dial { Zero = 0 };

/// A record with its own content form ("#5") next to a describe() that would read {"v": 5}.
struct Tagged {
    int v = 0;
    static void describe(Schema<Tagged>& s) { s.field("v", &Tagged::v); }
};

}  // namespace
}  // namespace engine::testing

namespace engine {
// The specialisation has to stand in namespace engine and come before Widths, whose describe()
// makes the compiler choose a codec for each field.
template <>
struct Codec<testing::Tagged> {
    static void read(const Json& j, testing::Tagged& out, ReadContext& ctx) {
        // rfind with position 0 tests only the start of the string, so it acts as "starts with
        // '#'". On a mismatch the error is reported and out keeps its value.
        if (!j.is_string() || j.get<std::string>().rfind('#', 0) != 0) return ctx.error("expected \"#<n>\"");
        out.v = std::stoi(j.get<std::string>().substr(1));
    }
    static Json write(const testing::Tagged& t, WriteContext&) { return "#" + std::to_string(t.v); }
};
template <>
struct Codec<testing::Dial> {
    static void read(const Json& j, testing::Dial& out, ReadContext& ctx) {
        if (!j.is_string() || j.get<std::string>().rfind("dial-", 0) != 0)
            return ctx.error("expected \"dial-<n>\"");
        // substr(5) skips "dial-". Numbers without an enumerator are accepted: "dial-3" becomes a
        // Dial of value 3, which is valid because an enum class is stored as int by default.
        out = static_cast<testing::Dial>(std::stoi(j.get<std::string>().substr(5)));
    }
    static Json write(const testing::Dial& d, WriteContext&) {
        return "dial-" + std::to_string(static_cast<int>(d));
    }
};
}  // namespace engine

namespace engine::testing {
namespace {

struct Widths {
    std::int8_t small = 0;
    std::uint16_t port = 0;
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    double precise = 0.0;
    Shade shade = Shade::Light;
    std::uint8_t afterShade = 0xAB;  // must survive every read of `shade`
    std::vector<Shade> shades;
    std::vector<std::vector<int>> grid;
    glm::vec2 uv{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Tagged tag;
    Dial dial = Dial::Zero;

    // afterShade is not listed, so reading and writing do not know about it. It sits directly
    // behind the one-byte shade, where a write of a full int would overwrite it.
    static void describe(Schema<Widths>& s) {
        s.field("small", &Widths::small)
            .field("port", &Widths::port)
            .field("big", &Widths::big)
            .field("huge", &Widths::huge)
            .field("precise", &Widths::precise)
            .field("shade", &Widths::shade)
            .field("shades", &Widths::shades)
            .field("grid", &Widths::grid)
            .field("uv", &Widths::uv)
            .field("turn", &Widths::turn)
            .field("tag", &Widths::tag)
            .field("dial", &Widths::dial);
    }
};

class CodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The names must be registered before Shade is read or written by name. Running this for
        // every test repeats the same registration.
        TypeRegistry::instance().registerEnum<Shade>("Shade",
                                                     {{"Light", Shade::Light}, {"Dark", Shade::Dark}});
    }
    const TypeInfo& info() { return *TypeRegistry::instance().ensureStruct<Widths>(); }
    std::vector<std::string> read(const char* json, Widths& out) {
        // The file name given here becomes the start of each error message, as in "test.json
        // /small: ...".
        ReadContext ctx(nullptr, "test.json");
        readFields(info(), &out, Json::parse(json), ctx);
        return ctx.errors();
    }
};

// Writes a record with extreme values, turns it into text, reads that into a fresh record and
// compares the fields. The empty list inside grid has to survive as well.
TEST_F(CodecTest, EveryFamilyRoundTripsAtItsLimits) {
    Widths w;
    w.small = std::numeric_limits<std::int8_t>::min();
    w.port = std::numeric_limits<std::uint16_t>::max();
    w.big = std::numeric_limits<std::int64_t>::min();
    w.huge = std::numeric_limits<std::uint64_t>::max();
    w.precise = 0.1;
    w.shade = Shade::Dark;
    w.shades = {Shade::Dark, Shade::Light};
    w.grid = {{1, 2}, {}, {3}};
    w.uv = {0.25f, -4.0f};
    w.turn = quatFromEuler(glm::vec3(0.0f, 90.0f, 0.0f));
    w.tag.v = 5;
    w.dial = static_cast<Dial>(3);

    WriteContext writer(nullptr);
    const Json written = writeFields(info(), &w, writer);
    EXPECT_EQ(written["shade"], "Dark");
    EXPECT_EQ(written["shades"], Json::parse(R"(["Dark", "Light"])"));
    // The largest 64-bit unsigned value fits neither a signed integer nor, exactly, a double, so
    // this fails if the codec passes through either.
    EXPECT_EQ(written["huge"].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(written["tag"], "#5");       // the type's own codec, not its describe()
    EXPECT_EQ(written["dial"], "dial-3");  // nor the enum's number

    Widths back;
    // Comparing with an empty list instead of testing empty() makes a failure print the errors
    // themselves.
    ASSERT_EQ(read(written.dump().c_str(), back), std::vector<std::string>{});
    EXPECT_EQ(back.small, w.small);
    EXPECT_EQ(back.port, w.port);
    EXPECT_EQ(back.big, w.big);
    EXPECT_EQ(back.huge, w.huge);
    // Exact equality is intended: 0.1 must come back from the text as the same double.
    EXPECT_EQ(back.precise, w.precise);
    EXPECT_EQ(back.shade, Shade::Dark);
    EXPECT_EQ(back.afterShade, 0xAB);
    EXPECT_EQ(back.shades, w.shades);
    EXPECT_EQ(back.grid, w.grid);
    EXPECT_EQ(back.uv, w.uv);
    // For unit quaternions a dot product near 1 means the same rotation, with room for rounding on
    // the way through JSON.
    EXPECT_NEAR(glm::dot(back.turn, w.turn), 1.0f, 1e-5f);
    EXPECT_EQ(back.tag.v, 5);
    EXPECT_EQ(back.dial, static_cast<Dial>(3));
}

TEST_F(CodecTest, EnumsReadByNameOrNumberInTheirOwnWidth) {
    Widths w;
    ASSERT_TRUE(read(R"({"shade": "Dark"})", w).empty());
    EXPECT_EQ(w.shade, Shade::Dark);
    // Reads into the same record, which holds Dark by now, so Light must really have been written
    // by the number 1.
    ASSERT_TRUE(read(R"({"shade": 1})", w).empty());
    EXPECT_EQ(w.shade, Shade::Light);
    EXPECT_EQ(w.afterShade, 0xAB);
}

TEST_F(CodecTest, WrongValuesNameTheFieldAndTheRangeOfItsType) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Values just outside a range show the limits: 128 is one more than an 8-bit signed field
    // holds. 300 is refused by the range of the enum's underlying type, and 1.0 because it is a
    // floating-point number in JSON, although it is whole. Errors within lists carry every index,
    // so /grid/1/1 is the second element of the second row. "dial": 3 fails because the type's own
    // codec replaces reading enums by number.
    const Case cases[] = {
        {R"({"small": 128})", "test.json /small: 128 does not fit an integer field (-128 to 127)"},
        {R"({"port": -1})", "test.json /port: -1 does not fit an integer field (0 to 65535)"},
        {R"({"big": 1.5})", "test.json /big: expected an integer, got 1.5"},
        {R"({"shade": 300})", "test.json /shade: 300 does not fit an integer field (0 to 255)"},
        {R"({"shade": 1.0})", "test.json /shade: expected an enumeration name or number, got 1.0"},
        {R"({"shades": ["Dark", "Dim"]})", "test.json /shades/1: unknown Shade value \"Dim\""},
        {R"({"grid": [[1], [2, "x"]]})", "test.json /grid/1/1: expected an integer, got \"x\""},
        {R"({"uv": [1]})", "test.json /uv: expected an array of 2 numbers, got an array"},
        {R"({"turn": [0, 0]})", "test.json /turn: expected an array of 3 numbers, got an array"},
        {R"({"tag": 5})", "test.json /tag: expected \"#<n>\""},
        {R"({"dial": 3})", "test.json /dial: expected \"dial-<n>\""},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that afterShade also proves that a failed read leaves
        // the neighbouring byte alone.
        Widths w;
        const auto errors = read(c.json, w);
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_EQ(errors[0], c.error);
        EXPECT_EQ(w.afterShade, 0xAB) << c.json;
    }
}

}  // namespace
}  // namespace engine::testing
