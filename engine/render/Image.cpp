#include "engine/render/Image.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace engine::render {

namespace {

bool decodeChecked(int w, int h, const std::string& label, long long maxPixels, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = fmt::format("image '{}': invalid size {}x{}", label, w, h);
        return false;
    }
    if (static_cast<long long>(w) * h > maxPixels) {
        error = fmt::format("image '{}': {}x{} exceeds the limit of {} pixels", label, w, h, maxPixels);
        return false;
    }
    return true;
}

bool take(stbi_uc* pixels, int w, int h, const std::string& label, Image& out, std::string& error) {
    if (!pixels) {
        error = fmt::format("image '{}': cannot decode ({})", label, stbi_failure_reason());
        return false;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> owned(pixels, stbi_image_free);
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    flipRows(out.rgba.data(), w, h);
    return true;
}

}  // namespace

bool loadImage(const std::string& path, Image& out, std::string& error, long long maxPixels) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        error = fmt::format("image '{}': cannot read ({})", path, stbi_failure_reason());
        return false;
    }
    if (!decodeChecked(w, h, path, maxPixels, error)) return false;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return take(pixels, w, h, path, out, error);
}

bool decodeImage(const std::uint8_t* data, std::size_t size, const std::string& label, Image& out,
                 std::string& error, long long maxPixels) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        error = fmt::format("image '{}': {} bytes is too large", label, size);
        return false;
    }
    const int len = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        error = fmt::format("image '{}': cannot read ({})", label, stbi_failure_reason());
        return false;
    }
    if (!decodeChecked(w, h, label, maxPixels, error)) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    return take(pixels, w, h, label, out, error);
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error,
              RowOrder order) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = fmt::format("png '{}': nothing to write ({}x{})", path, width, height);
        return false;
    }
    const int stride = width * 4;
    // A negative stride walks a bottom-up buffer from its last row, which writes it top-down.
    const std::uint8_t* first =
        order == RowOrder::BottomUp ? rgba + static_cast<std::size_t>(height - 1) * stride : rgba;
    const int step = order == RowOrder::BottomUp ? -stride : stride;
    if (!stbi_write_png(path.c_str(), width, height, 4, first, step)) {
        error = fmt::format("png '{}': cannot write the file", path);
        return false;
    }
    return true;
}

void flipRows(std::uint8_t* rgba, int width, int height) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba + top * stride, rgba + (top + 1) * stride, rgba + bottom * stride);
}

}  // namespace engine::render
