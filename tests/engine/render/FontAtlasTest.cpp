/*
 * Loads the default font once for the suite and checks how FontAtlas measures, wraps and places
 * text, what its baked image holds, and which errors loading gives. The measuring tests compare
 * extents with each other instead of with fixed pixel widths. The layout tests look at the quads
 * that layout appends, and use measure to predict how far alignment should move them. decodeUtf8
 * is tested separately at the end, without a font.
 */
#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/UniqueTempPath.h"

namespace engine::render {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    // The font is shared by the suite's tests. A failed load leaves the pointer null and its
    // reason in error_, which SetUp then reports before each test body.
    static void SetUpTestSuite() { font_ = FontAtlas::load(kDefaultFontPath, error_); }
    static void TearDownTestSuite() { font_.reset(); }
    void SetUp() override { ASSERT_TRUE(font_) << error_; }

    // Bounding box of the quads from `first` on: x0, y0, x1, y1.
    static glm::vec4 bounds(const std::vector<UiQuad>& quads, std::size_t first = 0) {
        // Starts inside out, so the first quad replaces all four sides. With no quads from first
        // on, the inverted box is returned as it is.
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (std::size_t i = first; i < quads.size(); ++i) {
            const Rect& r = quads[i].rect;
            b = {std::min(b.x, r.x), std::min(b.y, r.y), std::max(b.z, r.x + r.width),
                 std::max(b.w, r.y + r.height)};
        }
        return b;
    }

    static inline std::unique_ptr<FontAtlas> font_;
    static inline std::string error_;
};

TEST_F(FontAtlasTest, WidthsScaleWithSizeAndAddUpWithKerning) {
    const float abc32 = font_->measure("abc", 32).width;
    EXPECT_GT(abc32, 30.0f);
    EXPECT_NEAR(font_->measure("abc", 64).width, 2.0f * abc32, 0.01f);
    EXPECT_LT(font_->measure("iii", 32).width, font_->measure("WWW", 32).width);
    // Without a kerning pair the widths add up; "AV" is kerned tighter than A plus V.
    EXPECT_NEAR(font_->measure("abcabc", 32).width, 2.0f * abc32, 0.01f);
    // The margin of half a pixel asks for a real kerning step, not a rounding difference.
    EXPECT_LT(font_->measure("AV", 32).width,
              font_->measure("A", 32).width + font_->measure("V", 32).width - 0.5f);
    EXPECT_FLOAT_EQ(font_->measure("", 32).width, 0.0f);
    // Unknown characters measure like '?'.
    EXPECT_FLOAT_EQ(font_->measure("\xE4\xB8\xAD", 20).width, font_->measure("?", 20).width);
}

TEST_F(FontAtlasTest, LineBreaksAddLineAdvancesAndTheWidestLineWins) {
    const float size = 24;
    const TextExtent one = font_->measure("abcdef", size);
    const TextExtent two = font_->measure("abc\nabcdef", size);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.width, one.width);
    EXPECT_NEAR(one.height, size, 0.01f);  // ascent - descent is the pixel size
    EXPECT_NEAR(two.height - one.height, font_->lineAdvance(size), 0.01f);
    // An empty line counts, and so does the one after a final break: "a", "", "b" and "" make 4.
    EXPECT_EQ(font_->measure("a\n\nb\n", size).lines, 4);
}

TEST_F(FontAtlasTest, WrappingBreaksAtSpacesToFitTheWidth) {
    const float size = 20;
    const float twoWords = font_->measure("aaa bbb", size).width;
    // The extra pixel keeps rounding from pushing the second word down. The third word does not
    // fit and gives the second line.
    const TextExtent wrapped = font_->measure("aaa bbb ccc", size, twoWords + 1.0f);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_FLOAT_EQ(wrapped.width, twoWords);
    EXPECT_EQ(font_->measure("aaa bbb ccc", size, 1.0f).lines, 3);  // one word per line, overflowing
    // A break in the text holds even when the width has room for everything.
    EXPECT_EQ(font_->measure("aaa bbb\nccc", size, 1000.0f).lines, 2);
}

TEST_F(FontAtlasTest, AlignmentsPlaceTheBlockAtTheRectsEdgesAndCentre) {
    const Rect rect{100, 50, 400, 200};
    const std::string text = "Mech Hangar\nBay 2";
    const TextExtent extent = font_->measure(text, 32);
    const TextureHandle atlas{7};
    glm::vec4 b[3][3];  // [h][v]
    // The loop numbers are cast to the enums, so this relies on HAlign and VAlign counting from 0
    // in the order named further down: left, centre, right and top, middle, bottom.
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            TextStyle style;
            style.size = 32;
            style.hAlign = static_cast<HAlign>(h);
            style.vAlign = static_cast<VAlign>(v);
            style.colour = {1, 0.5f, 0, 1};
            std::vector<UiQuad> quads;
            // "Mech" 4, "Hangar" 6, "Bay" 3 and "2" 1 make 14 glyphs; the two spaces and the line
            // break add no quad.
            ASSERT_EQ(font_->layout(text, rect, style, atlas, quads), 14);  // spaces draw nothing
            ASSERT_EQ(quads.size(), 14u);
            EXPECT_TRUE(std::all_of(quads.begin(), quads.end(), [&](const UiQuad& q) {
                return q.texture == atlas && q.colour == style.colour && q.uv.width > 0 &&
                       q.uv.x + q.uv.width <= 1;
            }));
            b[h][v] = bounds(quads);
            // Horizontally a glyph box may reach one pixel past the rect; vertically the block has
            // to stay inside.
            EXPECT_GE(b[h][v].x, rect.x - 1);
            EXPECT_LE(b[h][v].z, rect.x + rect.width + 1);
            EXPECT_GE(b[h][v].y, rect.y);
            EXPECT_LE(b[h][v].w, rect.y + rect.height);
        }
    }
    const int left = 0, centre = 1, right = 2, top = 0, middle = 1, bottom = 2;
    // Left starts at the rect's edge (within the first glyph's side bearing) and right ends at the other.
    EXPECT_NEAR(b[left][top].x, rect.x, 4.0f);
    EXPECT_NEAR(b[right][top].z, rect.x + rect.width, 4.0f);
    // The widest line moves by the free width; centre is halfway.
    EXPECT_NEAR(b[right][top].z - b[left][top].z, rect.width - extent.width, 0.5f);
    EXPECT_NEAR(b[centre][top].z, (b[left][top].z + b[right][top].z) / 2, 0.5f);
    // Top puts the first line's ascent at the rect's top; bottom moves the block down by the free height.
    EXPECT_LT(rect.y + rect.height - b[left][top].w, font_->ascent(32) * 0.5f);
    // y grows upwards, so the top block has the larger value, and the difference is the height the
    // text leaves free.
    EXPECT_NEAR(b[left][top].w - b[left][bottom].w, rect.height - extent.height, 0.01f);
    EXPECT_NEAR(b[left][middle].w, (b[left][top].w + b[left][bottom].w) / 2, 0.01f);
    EXPECT_FLOAT_EQ(b[centre][middle].x, b[centre][bottom].x);
}

TEST_F(FontAtlasTest, SecondLineSitsOneAdvanceBelowTheFirst) {
    TextStyle style;
    style.size = 32;
    std::vector<UiQuad> quads;
    font_->layout("H\nH", {0, 0, 200, 200}, style, {}, quads);
    ASSERT_EQ(quads.size(), 2u);
    // The first line has the larger y because y grows upwards. With the same letter on both lines,
    // the boxes differ by the line advance alone.
    EXPECT_NEAR(quads[0].rect.y - quads[1].rect.y, font_->lineAdvance(32), 0.01f);
    EXPECT_FLOAT_EQ(quads[0].rect.x, quads[1].rect.x);
    // Sizes between baked ones scale the glyph boxes exactly.
    std::vector<UiQuad> big;
    style.size = 48;
    font_->layout("H", {0, 0, 200, 200}, style, {}, big);
    // 48 lies between the baked sizes 32 and 64, so this box may come from another bake than the
    // one at 32. One pixel of tolerance covers the difference in their glyph boxes.
    EXPECT_NEAR(big[0].rect.height, quads[0].rect.height * 1.5f, 1.0f);
}

TEST_F(FontAtlasTest, AtlasIsWhiteWithCoverageInAlpha) {
    const Image& image = font_->image();
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(image.rgba.size(), std::size_t(image.width) * image.height * 4);
    long covered = 0;
    bool white = true;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        white = white && image.rgba[i] == 255 && image.rgba[i + 1] == 255 && image.rgba[i + 2] == 255;
        // Counts texels that are more than half covered. Without this count, an atlas with white
        // colour and empty alpha would pass.
        covered += image.rgba[i + 3] > 128;
    }
    EXPECT_TRUE(white);
    EXPECT_GT(covered, 10000);
    EXPECT_EQ(font_->bakedSizes(), (std::vector<int>{16, 32, 64}));
}

TEST(FontAtlasLoad, ErrorsNameTheFileAndTheReason) {
    std::string error;
    EXPECT_FALSE(FontAtlas::load("/nonexistent/font.ttf", error));
    EXPECT_EQ(error, "font '/nonexistent/font.ttf': cannot open the file");
    const tests::UniqueTempPath junkFile("junk.ttf");
    const std::string junk = junkFile.string();
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(junk) << "this is not a font";
    EXPECT_FALSE(FontAtlas::load(junk, error));
    EXPECT_EQ(error, "font '" + junk + "': not a TrueType font");
    // The font path is the working one, so the bake size alone can make this load fail.
    const int sizes[] = {2};
    EXPECT_FALSE(FontAtlas::load(kDefaultFontPath, error, sizes));
    EXPECT_NE(error.find("bake size 2 is outside 4..256"), std::string::npos);
}

TEST(Utf8, DecodesValidSequencesAndReplacesMalformedOnes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> expected;
    };
    // A malformed sequence gives one U+FFFD for all its bytes, as in the overlong and surrogate
    // cases. A byte that cannot continue the sequence is not swallowed: C3 41 gives U+FFFD and
    // then 'A'.
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA4", {0xE4}},             // two bytes
        {"\xE2\x82\xAC", {0x20AC}},       // three bytes
        {"\xF0\x9F\x98\x80", {0x1F600}},  // four bytes
        {"\xC3", {0xFFFD}},               // truncated
        {"\xC3\x41", {0xFFFD, 'A'}},      // bad continuation
        {"\xC0\xAF", {0xFFFD}},           // overlong slash
        {"\xED\xA0\x80", {0xFFFD}},       // surrogate
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        // decodeUtf8 moves i past what it has read, so the loop has no step of its own and ends
        // only because each call consumes at least one byte.
        for (std::size_t i = 0; i < c.text.size();)
            got.push_back(decodeUtf8(c.text, i));
        EXPECT_EQ(got, c.expected) << "for bytes of length " << c.text.size();
    }
}

}  // namespace
}  // namespace engine::render
