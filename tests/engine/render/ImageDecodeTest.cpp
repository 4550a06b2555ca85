// Decoding pictures from any bytes: PNG and JPEG decode, every other format and every damaged or
// oversized picture is refused with a message naming it, and nothing is read or written out of
// bounds (the sanitizer build runs these).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "engine/render/Image.h"

namespace engine::render {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 16x8 picture: red top half, blue bottom half.
constexpr int kW = 16, kH = 8;
// Rows count from the top: 0 to 3 are red, 4 to 7 blue. Both encoders and the expected values use
// this function, so they agree on the picture.
std::array<std::uint8_t, 3> colourAt(int, int topDownRow) {
    return topDownRow < kH / 2 ? std::array<std::uint8_t, 3>{230, 20, 20}
                               : std::array<std::uint8_t, 3>{20, 20, 230};
}

// Compresses the picture in memory with libjpeg, one scanline at a time, as a baseline or a
// progressive file.
Bytes encodeJpeg(bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one itself; the pointer and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kW;
    info.image_height = kH;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. Quality and progression come
    // afterwards because this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(kW * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < kW; ++x) {
            const auto c = colourAt(x, static_cast<int>(info.next_scanline));
            std::memcpy(&row[x * 3], c.data(), 3);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(out, out + size);
    // The buffer from jpeg_mem_dest belongs to the caller and survives jpeg_destroy_compress, so
    // it is freed here once copied.
    std::free(out);
    return bytes;
}

Bytes encodePng() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto c = colourAt(x, y);
            rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
        }
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(encodePng(kW, kH, rgba.data(), bytes, error, RowOrder::TopDown)) << error;
    return bytes;
}

// A 16-bit greyscale PNG with no colour chunk (no gAMA, sRGB, cHRM or iCCP), as many tools write
// it: one row whose samples run from black to white in `width` steps.
Bytes encodeGreyRamp16(int width) {
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the grey ramp";
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), 1, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(width) * 2);
    for (int x = 0; x < width; ++x) {
        const auto v = static_cast<std::uint16_t>(65535L * x / (width - 1));
        row[std::size_t(x) * 2] = png_byte(v >> 8);  // PNG samples are big-endian
        row[std::size_t(x) * 2 + 1] = png_byte(v & 0xFF);
    }
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Bitwise CRC-32 as PNG chunks use it, low bit first. The term 0u - (crc & 1u) is all ones when
// the low bit is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the most significant byte first, as PNG stores integers: 20000 becomes 00 00 4E 20.
void putBe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v >> 24), p[1] = std::uint8_t(v >> 16), p[2] = std::uint8_t(v >> 8),
    p[3] = std::uint8_t(v);
}

// The PNG with its header claiming another size, with a valid checksum.
Bytes pngClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes png = encodePng();
    // Signature (8), IHDR length and type (8), its 13 bytes and checksum (4).
    if (png.size() < 33) {
        ADD_FAILURE() << "the encoded PNG is too short for an IHDR chunk: " << png.size() << " bytes";
        return png;
    }
    putBe32(&png[16], w);
    putBe32(&png[20], h);
    putBe32(&png[29], crc32(&png[12], 17));  // over "IHDR" and its 13 bytes
    return png;
}

// The JPEG with its frame header claiming another size.
Bytes jpegClaiming(std::uint16_t w, std::uint16_t h) {
    // Baseline is required: a progressive file marks its frame with 0xC2, which the search below
    // would not find.
    Bytes jpeg = encodeJpeg(false);
    // Starts after the two-byte start marker; the bound keeps the furthest write, i + 8, inside
    // the data.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of a baseline frame
            // Segment length and sample precision fill i + 2 to i + 4, then height comes before
            // width. A height of 60000 is stored as EA 60.
            jpeg[i + 5] = std::uint8_t(h >> 8), jpeg[i + 6] = std::uint8_t(h);
            jpeg[i + 7] = std::uint8_t(w >> 8), jpeg[i + 8] = std::uint8_t(w);
            break;
        }
    }
    return jpeg;
}

// The size checks are fatal so that no pixel is read from a picture of the wrong shape. The
// tolerance is 0 for lossless PNG and wider for JPEG, whose compression shifts the colours.
void expectPicture(const Image& image, int tolerance) {
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    ASSERT_EQ(image.rgba.size(), std::size_t(kW * kH * 4));
    // Rows are bottom-up: row 0 is the blue bottom, the last row the red top.
    for (const auto& [row, expected] :
         {std::pair{0, colourAt(0, kH - 1)}, std::pair{kH - 1, colourAt(0, 0)}}) {
        const std::uint8_t* p = image.pixel(kW / 2, row);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], expected[c], tolerance) << "row " << row << " channel " << c;
        EXPECT_EQ(p[3], 255);
    }
}

TEST(ImageDecode, PngAndBaselineAndProgressiveJpegDecodeBottomUp) {
    std::string error;
    // The same image receives all three decodes, so each must replace the picture before it.
    Image image;
    const Bytes png = encodePng();
    ASSERT_TRUE(decodeImage(png.data(), png.size(), "tile.png", image, error)) << error;
    expectPicture(image, 0);
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes jpeg = encodeJpeg(progressive);
        ASSERT_TRUE(decodeImage(jpeg.data(), jpeg.size(), "tile.jpg", image, error)) << error;
        expectPicture(image, 12);
    }
}

// 16-bit samples without colour information are sRGB like every other PNG: 50 % grey stays 128,
// not the 186 a linear reading gives, and the whole ramp keeps its 8-bit values.
TEST(ImageDecode, SixteenBitGreyWithoutColourChunksKeepsItsLevels) {
    constexpr int kSteps = 257;
    const Bytes ramp = encodeGreyRamp16(kSteps);
    ASSERT_FALSE(ramp.empty());
    Image image;
    std::string error;
    ASSERT_TRUE(decodeImage(ramp.data(), ramp.size(), "ramp.png", image, error)) << error;
    ASSERT_EQ(image.width, kSteps);
    ASSERT_EQ(image.height, 1);
    int worst = 0;
    for (int x = 0; x < kSteps; ++x) {
        const std::uint8_t* p = image.pixel(x, 0);
        const int expected = int(std::lround(255.0 * x / (kSteps - 1)));
        worst = std::max(worst, std::abs(int(p[0]) - expected));
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        EXPECT_EQ(p[3], 255);
    }
    EXPECT_LE(worst, 1);
    EXPECT_NEAR(image.pixel(kSteps / 2, 0)[0], 128, 1);
}

TEST(ImageDecode, RefusesOtherFormatsDamageAndOversizeNamingThePicture) {
    const Bytes jpeg = encodeJpeg(true);
    const Bytes png = encodePng();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* expected;  // start of the message after "image 'pic': "
    };
    // Each oversized case breaks just one limit: 20000x1 and 8x60000 have few pixels but a side
    // over 16384, while 4097x4096 is 16781312 pixels, 4096 too many, with both sides allowed.
    // Cutting 20 bytes off the PNG removes its 12-byte end chunk and 8 bytes before it.
    const std::vector<Case> cases = {
        {"nothing", {}, "cannot read: not a PNG or JPEG image"},
        {"16-bit PGM",
         {'P', '5', ' ', '1', ' ', '1', ' ', '6', '5', '\n'},
         "cannot read: not a PNG or JPEG image"},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "cannot read: not a PNG or JPEG image"},
        {"BMP", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "cannot read: not a PNG or JPEG image"},
        // A Huffman table segment whose code counts run past its end.
        {"9-byte JPEG", {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x05, 0x00, 0xFF, 0xFF}, "cannot decode the JPEG ("},
        {"JPEG without its end", Bytes(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 2 / 3)),
         "cannot decode the JPEG ("},
        {"PNG without its end", Bytes(png.begin(), png.begin() + long(png.size() - 20)),
         "cannot decode the PNG ("},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8), "cannot read the PNG ("},
        {"PNG too wide", pngClaiming(20000, 1), "20000x1 exceeds the limit of 16384 pixels a side"},
        {"PNG too many pixels", pngClaiming(4097, 4096), "4097x4096 exceeds the limit of 16777216 pixels"},
        {"JPEG too tall", jpegClaiming(8, 60000), "8x60000 exceeds the limit of 16384 pixels a side"},
        {"JPEG too many pixels", jpegClaiming(5000, 5000), "5000x5000 exceeds the limit of 16777216 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image out;
        // The leftover width gives the refusal something to clear.
        out.width = 3;  // a failure leaves the output empty
        std::string error;
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), "pic", out, error));
        // rfind with position 0 matches only at the start, so this is a prefix test; the decoder's
        // own wording after the bracket may vary.
        EXPECT_EQ(error.rfind(std::string("image 'pic': ") + c.expected, 0), 0u) << error;
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(out.rgba.empty());
    }
}

// Mutated pictures: each either decodes to a consistent image or is refused; the sanitizers
// catch any stray access.
TEST(ImageDecode, MutatedPicturesAreDecodedOrRefusedSafely) {
    // The fixed seed makes every run try the same mutations, so a failure can be repeated.
    std::mt19937 rng(20261224);
    for (const Bytes& seed : {encodePng(), encodeJpeg(false), encodeJpeg(true)}) {
        int refused = 0;
        for (int round = 0; round < 300; ++round) {
            Bytes bytes = seed;
            // One to eight bytes are overwritten at random places. A place can be hit twice or get
            // its old value back, so a mutated picture may still decode.
            const int flips = 1 + int(rng() % 8);
            for (int i = 0; i < flips; ++i)
                bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
            // About one picture in four is also cut, possibly to nothing. This comes after the
            // overwrites because they take a remainder by the size, which must not be zero.
            if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
            Image out;
            std::string error;
            if (decodeImage(bytes.data(), bytes.size(), "fuzz", out, error)) {
                // The cast comes first so that the whole product is computed as size_t rather than
                // int.
                ASSERT_EQ(out.rgba.size(), std::size_t(out.width) * out.height * 4);
            } else {
                ++refused;
                ASSERT_EQ(error.rfind("image 'fuzz': ", 0), 0u);
            }
        }
        // Guards against a decoder that accepts everything: at least one of the 300 mutations of
        // each seed must be refused.
        EXPECT_GT(refused, 0);
    }
}

}  // namespace
}  // namespace engine::render
