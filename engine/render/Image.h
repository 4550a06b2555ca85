#pragma once
// RGBA8 images on the CPU: decoding PNG/JPG files, writing PNG screenshots.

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

/// Decodes a PNG or JPG file into `out` (rows bottom-up). A picture with more than `maxPixels`
/// pixels is rejected before decoding. On failure returns false and sets `error` to a message that
/// names the file and the reason.
bool loadImage(const std::string& path, Image& out, std::string& error,
               long long maxPixels = kDefaultMaxImagePixels);

/// Decodes an in-memory PNG or JPG (e.g. a downloaded one); `label` names it in errors.
bool decodeImage(const std::uint8_t* data, std::size_t size, const std::string& label, Image& out,
                 std::string& error, long long maxPixels = kDefaultMaxImagePixels);

/// Writes RGBA8 pixels as a PNG (always stored top-down, as PNG requires). `order` tells how the rows
/// of `rgba` are laid out; readPixels gives BottomUp. Returns false and sets `error` on failure.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error,
              RowOrder order = RowOrder::BottomUp);

/// Reverses the row order of `rgba` in place.
void flipRows(std::uint8_t* rgba, int width, int height);

}  // namespace engine::render
