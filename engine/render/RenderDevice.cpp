/*
 * Holds what render devices share: loading textures from files, switching quality tiers, reporting
 * dead handles, and checks on images and UI batches. Loading ends in the device's own
 * createTexture.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace engine::render {

TextureHandle RenderDevice::loadTexture(const std::string& path, TextureOptions options,
                                        long long maxPixels) {
    Image image;
    std::string error;
    if (!loadImage(path, image, error, maxPixels)) {
        log::error("{}", error);
        return {};
    }
    if (options.label.empty()) options.label = path;
    return createTexture(image, options);
}

// Refuses a bad tier instead of clamping it. The index is stored before onQualityChanged runs, and
// choosing the current tier succeeds without that call.
bool RenderDevice::applyQuality(int index) {
    if (index < 0 || index >= kQualityCount) {
        log::error("applyQuality: tier {} is out of range 0..{}; keeping tier {}", index, kQualityCount - 1,
                   qualityIndex_);
        return false;
    }
    if (index == qualityIndex_) return true;
    qualityIndex_ = index;
    onQualityChanged();
    return true;
}

// Counts each use but warns once per handle. The kind's first letter fills the upper 32 bits of
// the key, so mesh 7 and texture 7 stay apart; kinds need different first letters.
void RenderDevice::reportMissing(const char* kind, std::uint32_t id) {
    ++stats_.invalidReferences;
    const std::uint64_t key = (static_cast<std::uint64_t>(kind[0]) << 32) | id;
    if (warnedMissing_.insert(key).second)
        log::warn("render: {} handle {} does not exist (destroyed or never created); skipping what uses it",
                  kind, id);
}

// Returns an empty string for a valid image; 2x2 needs 16 bytes.
std::string validateImage(const Image& image, const std::string& label) {
    if (image.width <= 0 || image.height <= 0)
        return fmt::format("texture '{}': invalid size {}x{}", label, image.width, image.height);
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
    if (image.rgba.size() != expected)
        return fmt::format("texture '{}': {} bytes of pixels for {}x{} RGBA (expected {})", label,
                           image.rgba.size(), image.width, image.height, expected);
    return {};
}

// Only neighbouring quads share a batch: textures A, A, B, A give three.
int countUiBatches(const FrameDescription& frame) {
    int batches = 0;
    for (std::size_t i = 0; i < frame.ui.size(); ++i)
        if (i == 0 || frame.ui[i].texture != frame.ui[i - 1].texture) ++batches;
    return batches;
}

}  // namespace engine::render
