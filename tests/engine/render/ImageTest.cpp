/*
 * Writes a small picture out as a PNG, reads it back and compares pixels, then checks the messages
 * given when a read or write is refused. Each test starts from the same six-pixel picture, whose
 * pixels all differ, so a swapped row or column shows as a mismatch. Expected results are built
 * from that picture with the row flip, which has its own test at the end.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/UniqueTempPath.h"

namespace engine::render {
namespace {

Image sample() {
    Image image;
    image.width = 3;
    image.height = 2;
    // Red runs 0, 40, 80 in row 0 and 120, 160, 200 in row 1, so it stays within a byte.
    for (int i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(), {std::uint8_t(i * 40), std::uint8_t(255 - i), 7, 255});
    return image;
}

TEST(Image, PngRoundTripKeepsPixelsAndRowOrder) {
    const Image original = sample();
    const tests::UniqueTempPath file("image_round_trip.png");
    const std::string path = file.string();
    std::string error;
    for (RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
        ASSERT_TRUE(writePng(path, original.width, original.height, original.rgba.data(), error, order))
            << error;
        Image loaded;
        ASSERT_TRUE(loadImage(path, loaded, error)) << error;
        ASSERT_EQ(loaded.width, 3);
        ASSERT_EQ(loaded.height, 2);
        Image expected = original;
        // loadImage gives bottom-up rows; data written as top-down comes back flipped.
        if (order == RowOrder::TopDown) flipRows(expected.rgba.data(), expected.width, expected.height);
        EXPECT_EQ(loaded.rgba, expected.rgba);
    }
}

TEST(Image, DecodingRejectsOversizedAndBrokenFilesNamingThem) {
    const Image original = sample();
    const tests::UniqueTempPath file("image_big.png");
    const std::string path = file.string();
    std::string error;
    ASSERT_TRUE(writePng(path, 3, 2, original.rgba.data(), error));
    Image out;
    // The picture has 3 x 2 = 6 pixels, one over the limit of 5.
    EXPECT_FALSE(loadImage(path, out, error, 5));
    EXPECT_EQ(error, "image '" + path + "': 3x2 exceeds the limit of 5 pixels");
    EXPECT_TRUE(out.empty());

    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same bytes decode without that limit, so the refusal above was not due to the file.
    EXPECT_TRUE(decodeImage(bytes.data(), bytes.size(), "download", out, error)) << error;
    EXPECT_EQ(out.rgba.size(), 24u);
    bytes.resize(bytes.size() / 2);
    bytes[1] = 'X';  // no longer a PNG signature
    EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), "download", out, error));
    // rfind from position 0 matches only at the start, leaving the message's ending free.
    EXPECT_EQ(error.rfind("image 'download': cannot read", 0), 0u) << error;

    EXPECT_FALSE(loadImage("/nonexistent/picture.png", out, error));
    EXPECT_EQ(error.rfind("image '/nonexistent/picture.png': cannot read", 0), 0u) << error;
    EXPECT_FALSE(writePng("/nonexistent/dir/shot.png", 3, 2, original.rgba.data(), error));
    EXPECT_EQ(error, "png '/nonexistent/dir/shot.png': cannot write the file");
}

TEST(Image, FlipRowsReversesRowsOnly) {
    Image image = sample();
    flipRows(image.rgba.data(), image.width, image.height);
    const Image original = sample();
    // A row is 3 pixels x 4 bytes = 12 bytes.
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.begin() + 12, original.rgba.begin() + 12));
    EXPECT_TRUE(std::equal(image.rgba.begin() + 12, image.rgba.end(), original.rgba.begin()));
}

}  // namespace
}  // namespace engine::render
