#pragma once
// RGBA8 images on the CPU: decoding PNG and JPEG files, writing PNG screenshots.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

/// Row order of pixel data. Textures and readPixels use BottomUp (row 0 is the bottom, v = 0).
enum class RowOrder { BottomUp, TopDown };

/// Tightly packed RGBA8 pixels, rows bottom-up (row 0 is the bottom of the picture).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes.

    bool empty() const { return width <= 0 || height <= 0; }
    /// Pointer to the 4 bytes of pixel (x, y), y counted from the bottom row.
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

/// Largest picture loadImage decodes by default (4096 x 4096).
inline constexpr long long kDefaultMaxImagePixels = 4096LL * 4096LL;
/// Longest side a decoded picture may have, whatever the pixel limit.
inline constexpr long long kMaxImageSide = 16384;
/// Largest image file loadImage reads.
inline constexpr unsigned long long kMaxImageFileBytes = 64ULL * 1024 * 1024;

/// Decodes a PNG or JPEG file into `out` (rows bottom-up); no other format is accepted, whatever
/// the file is called. A picture wider or taller than kMaxImageSide or with more than `maxPixels`
/// pixels is rejected before its pixels are decoded, as is damaged data. On failure returns false,
/// leaves `out` empty and sets `error` to a message that names the file and the reason.
bool loadImage(const std::string& path, Image& out, std::string& error,
               long long maxPixels = kDefaultMaxImagePixels);

/// Decodes an in-memory PNG or JPEG (e.g. a downloaded one) as loadImage does; `label` names it in
/// errors. Safe on any bytes.
bool decodeImage(const std::uint8_t* data, std::size_t size, const std::string& label, Image& out,
                 std::string& error, long long maxPixels = kDefaultMaxImagePixels);

/// Encodes RGBA8 pixels as PNG bytes in memory (stored top-down); `order` as for writePng.
bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out,
               std::string& error, RowOrder order = RowOrder::BottomUp);

/// Writes RGBA8 pixels as a PNG (always stored top-down, as PNG requires). `order` tells how the rows
/// of `rgba` are laid out; readPixels gives BottomUp. Returns false and sets `error` on failure.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error,
              RowOrder order = RowOrder::BottomUp);

/// Reverses the row order of `rgba` in place.
void flipRows(std::uint8_t* rgba, int width, int height);

}  // namespace engine::render
