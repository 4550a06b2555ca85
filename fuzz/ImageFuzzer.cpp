// Any bytes as a downloaded picture: decoding either gives a consistent image or an error.

#include <cstdint>
#include <cstdlib>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::render::Image image;
    std::string error;
    // A small pixel limit keeps each run fast; the checks before allocation are the same.
    const bool ok = engine::render::decodeImage(data, size, "fuzz", image, error, 1024 * 1024);
    if (ok && image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) std::abort();
    if (!ok && (!image.rgba.empty() || error.empty())) std::abort();
    return 0;
}
