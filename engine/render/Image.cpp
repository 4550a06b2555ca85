#include "engine/render/Image.h"

#include <fmt/format.h>
#include <png.h>
#include <stb_image_write.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

// After png.h, whose setjmp use must come first.
#include <jpeglib.h>

namespace engine::render {

// Decoding takes any bytes (downloaded pictures, files players drop in the data directory), so
// only two formats are accepted, each through its reference library, and every size is checked
// before memory is set aside for the pixels.

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[3] = {0xFF, 0xD8, 0xFF};
// A progressive JPEG may split its data into any number of scans, each a pass over the whole
// picture; real encoders use about ten.
constexpr int kMaxJpegScans = 100;
// Memory the JPEG decoder may use beside the pixels (a progressive picture keeps its coefficients).
constexpr long kMaxJpegWorkBytes = 512L * 1024 * 1024;

bool startsWith(const std::uint8_t* data, std::size_t size, const std::uint8_t* magic, std::size_t n) {
    return size >= n && std::memcmp(data, magic, n) == 0;
}

bool checkSize(long long w, long long h, const std::string& label, long long maxPixels, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = fmt::format("image '{}': invalid size {}x{}", label, w, h);
        return false;
    }
    if (w > kMaxImageSide || h > kMaxImageSide) {
        error = fmt::format("image '{}': {}x{} exceeds the limit of {} pixels a side", label, w, h,
                            kMaxImageSide);
        return false;
    }
    if (w * h > maxPixels) {
        error = fmt::format("image '{}': {}x{} exceeds the limit of {} pixels", label, w, h, maxPixels);
        return false;
    }
    return true;
}

// ---- PNG, through libpng's simplified reader (it handles every bit depth, palette and gamma).

bool decodePng(const std::uint8_t* data, std::size_t size, const std::string& label, Image& out,
               std::string& error, long long maxPixels) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = fmt::format("image '{}': cannot read the PNG ({})", label, png.message);
        png_image_free(&png);
        return false;
    }
    if (!checkSize(png.width, png.height, label, maxPixels, error)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    // Without colour chunks libpng takes 16-bit samples as linear light and brightens them on the
    // way to 8 bits; PNG files are sRGB unless they say otherwise.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    out.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    // A negative stride stores the bottom row first, as Image keeps its rows.
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), -stride, nullptr)) {
        error = fmt::format("image '{}': cannot decode the PNG ({})", label, png.message);
        png_image_free(&png);
        return false;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    return true;
}

// ---- JPEG, through libjpeg-turbo. Its errors arrive through a callback that must not return, so
// it jumps back into decodeJpegRows; that function holds no object with a destructor.

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Corrupt data is reported as a warning and decoded around; we take it as a failure.
void jpegMessage(j_common_ptr info, int level) {
    if (level < 0) jpegFail(info);
}

void jpegProgress(j_common_ptr info) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

// Decodes into `pixels` (resized here) and sets width and height; false with `message` set.
// The label and limits are checked by `accept` once the header is known.
bool decodeJpegRows(const std::uint8_t* data, std::size_t size, long long maxPixels,
                    std::vector<std::uint8_t>& pixels, int& width, int& height, JpegErrors& errors,
                    bool (*accept)(long long, long long, long long)) {
    jpeg_decompress_struct info{};  // zeroed, so that destroying it before creation is harmless
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.message[0] = 0;
    progress.progress_monitor = jpegProgress;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkBytes;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!accept(info.image_width, info.image_height, maxPixels)) {
        jpeg_destroy_decompress(&info);
        width = static_cast<int>(info.image_width);
        height = static_cast<int>(info.image_height);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    while (info.output_scanline < info.output_height) {
        // JPEG rows come top-down; Image keeps the bottom row first.
        JSAMPROW row =
            pixels.data() + static_cast<std::size_t>(height - 1 - info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool decodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& label, Image& out,
                std::string& error, long long maxPixels) {
    JpegErrors errors;
    int width = 0, height = 0;
    const auto accept = [](long long w, long long h, long long limit) {
        return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= limit;
    };
    if (decodeJpegRows(data, size, maxPixels, out.rgba, width, height, errors, accept)) {
        out.width = width;
        out.height = height;
        return true;
    }
    out.rgba.clear();
    if (errors.message[0]) {
        error = fmt::format("image '{}': cannot decode the JPEG ({})", label, errors.message);
    } else {
        checkSize(width, height, label, maxPixels, error);
    }
    return false;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("image '{}': cannot read the file ({})", path, std::strerror(errno));
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxImageFileBytes) {
        error = fmt::format("image '{}': cannot read the file (its size is not between 0 and {} bytes)", path,
                            kMaxImageFileBytes);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = fmt::format("image '{}': cannot read the file", path);
        return false;
    }
    return true;
}

}  // namespace

bool loadImage(const std::string& path, Image& out, std::string& error, long long maxPixels) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes, error)) return false;
    return decodeImage(bytes.data(), bytes.size(), path, out, error, maxPixels);
}

bool decodeImage(const std::uint8_t* data, std::size_t size, const std::string& label, Image& out,
                 std::string& error, long long maxPixels) {
    out = Image{};
    bool ok = false;
    if (data && startsWith(data, size, kPngSignature, sizeof kPngSignature)) {
        ok = decodePng(data, size, label, out, error, maxPixels);
    } else if (data && startsWith(data, size, kJpegSignature, sizeof kJpegSignature)) {
        ok = decodeJpeg(data, size, label, out, error, maxPixels);
    } else {
        error = fmt::format("image '{}': cannot read: not a PNG or JPEG image", label);
    }
    if (!ok) out = Image{};
    return ok;
}

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool encodePng(int width, int height, const std::uint8_t* rgba, std::vector<std::uint8_t>& out,
               std::string& error, RowOrder order) {
    out.clear();
    if (width <= 0 || height <= 0 || !rgba) {
        error = fmt::format("nothing to write ({}x{})", width, height);
        return false;
    }
    const int stride = width * 4;
    // A negative stride walks a bottom-up buffer from its last row, which writes it top-down.
    const std::uint8_t* first =
        order == RowOrder::BottomUp ? rgba + static_cast<std::size_t>(height - 1) * stride : rgba;
    const int step = order == RowOrder::BottomUp ? -stride : stride;
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, first, step) || out.empty()) {
        out.clear();
        error = "cannot encode the picture";
        return false;
    }
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error,
              RowOrder order) {
    std::vector<std::uint8_t> bytes;
    if (!encodePng(width, height, rgba, bytes, error, order)) {
        error = fmt::format("png '{}': {}", path, error);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = fmt::format("png '{}': cannot write the file", path);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());  // a cut-off picture is worse than none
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
