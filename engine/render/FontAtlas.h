#pragma once
// A TrueType font baked into a glyph atlas at a few pixel sizes, with text measuring and layout into
// UI quads. Everything here is CPU-side: headless code measures text without a GPU, and the atlas
// image is uploaded by whoever draws (RenderDevice::createTexture(atlas.image())).
//
// Sizes are pixel heights: at size s the font's ascent minus descent spans s pixels. Text is UTF-8;
// Latin-1 and a few typographic marks are baked, anything else is drawn and measured as '?'.

#include "engine/render/FrameDescription.h"
#include "engine/render/Image.h"
#include "engine/render/RenderHandles.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.0f;  ///< Pixel height (see the file comment).
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = false;         ///< Break lines at spaces to fit the rect's width (long words overflow).
    float lineSpacing = 1.0f;  ///< Multiplies the font's line advance.
    glm::vec4 colour{1.0f};
};

/// Extent of a block of text. height = ascent - descent of one line plus one line advance per extra
/// line; width = the widest line.
struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
};

class FontAtlas {
public:
    /// Reads a TrueType file and bakes it at `sizes` pixel heights (each 4..256). On failure returns
    /// null and sets `error` naming the file and the reason.
    static std::unique_ptr<FontAtlas> load(const std::string& path, std::string& error,
                                           std::span<const int> sizes = kDefaultSizes);
    ~FontAtlas();

    static constexpr int kDefaultSizes[] = {16, 32, 64};

    /// Width and height of `text` at `size` with '\n' line breaks; with wrapWidth > 0, also breaks
    /// lines at spaces so that they fit in wrapWidth.
    TextExtent measure(std::string_view text, float size, float wrapWidth = 0.0f) const;

    /// Appends one quad per visible glyph of `text`, laid out inside `rect` (pixels, bottom-left
    /// origin) by `style`, textured with `atlasTexture` (the uploaded image()). Text may overflow the
    /// rect; it is not clipped. Returns the number of quads appended.
    int layout(std::string_view text, const Rect& rect, const TextStyle& style, TextureHandle atlasTexture,
               std::vector<UiQuad>& out) const;

    /// Distance between baselines of consecutive lines at `size` (lineSpacing 1).
    float lineAdvance(float size) const;
    /// Height of the font's ascent above the baseline at `size`.
    float ascent(float size) const;

    /// The atlas: white RGBA with coverage in alpha, rows bottom-up.
    const Image& image() const { return image_; }
    const std::vector<int>& bakedSizes() const { return sizes_; }
    const std::string& path() const { return path_; }

private:
    struct Glyph {
        float x0, y0, x1, y1;            // atlas pixels, y down
        float xoff, yoff, xoff2, yoff2;  // box relative to the pen at the baked size, y down
    };
    struct Line {
        std::size_t begin, end;  // byte range of the text
        float width;
    };

    FontAtlas() = default;
    int glyphIndex(std::uint32_t codepoint) const;
    float kern(int first, int second) const;  // font units; 0 when first < 0
    float scaleFor(float size) const { return size * unitsToPixelHeight_; }
    // Splits text into lines (explicit breaks and, with wrapWidth > 0, word wrap).
    void splitLines(std::string_view text, float size, float wrapWidth, std::vector<Line>& lines) const;
    float runWidth(std::string_view text, std::size_t begin, std::size_t end, float scale) const;

    std::string path_;
    std::vector<std::uint32_t> codepoints_;  // baked codepoints, sorted
    std::vector<int> sizes_;
    std::vector<std::vector<Glyph>> glyphs_;            // [size][glyph]
    std::vector<float> advances_;                       // font units per glyph
    std::unordered_map<std::uint32_t, float> kerning_;  // (first << 16 | second) -> font units
    float unitsToPixelHeight_ = 0.0f;                   // scale for size 1
    float ascentUnits_ = 0.0f, descentUnits_ = 0.0f, lineGapUnits_ = 0.0f;
    int fallback_ = 0;  // glyph index of '?'
    Image image_;
    mutable std::vector<Line> lines_;  // scratch for measure and layout (so they are not thread-safe)
};

/// Decodes one UTF-8 code point starting at text[i] and advances i; malformed bytes give U+FFFD.
std::uint32_t decodeUtf8(std::string_view text, std::size_t& i);

}  // namespace engine::render
