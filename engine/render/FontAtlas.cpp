/*
 * Bakes a font's glyphs at several sizes into one coverage image and turns UTF-8 text into
 * textured quads. Loading reads metrics, advances and kerning in font units, then packs the
 * bitmaps; afterwards only the scratch line list changes. Measuring and layout both begin by
 * splitting the text into that list, so a call overwrites the lines of the one before. The pen
 * rules for kerning, tabs and carriage returns stand both where widths are summed and where quads
 * are placed, and the two must agree or aligned text drifts.
 */
#include "engine/render/FontAtlas.h"

#include <fmt/format.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::render {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Typographic marks outside Latin-1 that game texts commonly use.
constexpr std::uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                              0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};

std::vector<std::uint32_t> bakedCodepoints() {
    std::vector<std::uint32_t> cps;
    for (std::uint32_t c = 32; c <= 126; ++c)
        cps.push_back(c);
    // Codes 127..159 are control characters without a shape, so they are left out.
    for (std::uint32_t c = 160; c <= 255; ++c)
        cps.push_back(c);
    cps.insert(cps.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
    // glyphIndex finds entries by binary search, so the list must be sorted. It holds 95 + 96 + 10
    // = 201 codepoints.
    std::sort(cps.begin(), cps.end());
    return cps;
}

bool isBreak(std::uint32_t c) {
    return c == '\n';
}

}  // namespace

// The caller must keep i below the text's size, since the first byte is read unchecked. Each path
// moves i forward by at least one byte, so loops over a text always end.
std::uint32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    int length = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            // Step over the lead byte only, so that the byte that broke the sequence is decoded
            // again as a possible start of its own.
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC,
        // the euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += length;
    // Reject overlong forms, surrogates and values past the Unicode range.
    static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // i is already past the whole sequence here, so C0 80, an overlong zero, gives one replacement
    // and not two.
    if (cp < kMin[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return kReplacement;
    return cp;
}

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& path, std::string& error,
                                           std::span<const int> sizes) {
    if (sizes.empty()) {
        error = fmt::format("font '{}': no sizes to bake", path);
        return nullptr;
    }
    for (int s : sizes) {
        if (s < 4 || s > 256) {
            error = fmt::format("font '{}': bake size {} is outside 4..256", path, s);
            return nullptr;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("font '{}': cannot open the file", path);
        return nullptr;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty check must come first, so that the font parser never reads from an empty buffer.
    if (data.empty() || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = fmt::format("font '{}': not a TrueType font", path);
        return nullptr;
    }

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->path_ = path;
    atlas->codepoints_ = bakedCodepoints();
    atlas->sizes_.assign(sizes.begin(), sizes.end());
    // layout takes the first size that is large enough, which is the smallest one only in sorted
    // order. Dropping duplicates avoids packing the same bitmaps twice.
    std::sort(atlas->sizes_.begin(), atlas->sizes_.end());
    atlas->sizes_.erase(std::unique(atlas->sizes_.begin(), atlas->sizes_.end()), atlas->sizes_.end());

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascentUnits_ = static_cast<float>(ascent);
    atlas->descentUnits_ = static_cast<float>(descent);
    atlas->lineGapUnits_ = static_cast<float>(gap);
    // The scale for a height of one pixel; multiplied by any text size it gives that size's scale,
    // so metrics need storing only once, in font units.
    atlas->unitsToPixelHeight_ = stbtt_ScaleForPixelHeight(&info, 1.0f);

    const std::size_t count = atlas->codepoints_.size();
    std::vector<int> fontGlyphs(count);
    atlas->advances_.resize(count);
    for (std::size_t g = 0; g < count; ++g) {
        fontGlyphs[g] = stbtt_FindGlyphIndex(&info, static_cast<int>(atlas->codepoints_[g]));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, fontGlyphs[g], &adv, &lsb);
        atlas->advances_[g] = static_cast<float>(adv);
    }
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = 0; b < count; ++b) {
            const int k = stbtt_GetGlyphKernAdvance(&info, fontGlyphs[a], fontGlyphs[b]);
            // The key joins two positions in codepoints_, not the font's own glyph numbers: 'A' is
            // 33 and 'V' is 54, so the pair is 33 << 16 | 54. Zero pairs are not stored, as kern
            // returns 0 for a missing key.
            if (k != 0) atlas->kerning_[static_cast<std::uint32_t>((a << 16) | b)] = static_cast<float>(k);
        }
    }
    // This needs codepoints_ to be filled; '?' is in the baked range, so the search succeeds and
    // does not depend on fallback_ itself.
    atlas->fallback_ = atlas->glyphIndex('?');

    // Pack every size into one square atlas, growing it until everything fits.
    std::vector<int> codepointList(atlas->codepoints_.begin(), atlas->codepoints_.end());
    std::vector<std::vector<stbtt_packedchar>> packed(atlas->sizes_.size(),
                                                      std::vector<stbtt_packedchar>(count));
    std::vector<unsigned char> coverage;
    int side = 256;
    for (;; side *= 2) {
        if (side > 4096) {
            error = fmt::format("font '{}': the glyphs do not fit a 4096x4096 atlas", path);
            return nullptr;
        }
        // Starts each attempt with a blank image, because a smaller attempt that failed may have
        // drawn some glyphs.
        coverage.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pack;
        // Stride 0 means tightly packed rows. The one pixel of padding keeps neighbouring glyphs
        // from bleeding into each other when the texture is filtered.
        if (!stbtt_PackBegin(&pack, coverage.data(), side, side, 0, 1, nullptr)) {
            error = fmt::format("font '{}': cannot start packing glyphs", path);
            return nullptr;
        }
        std::vector<stbtt_pack_range> ranges(atlas->sizes_.size());
        for (std::size_t s = 0; s < ranges.size(); ++s) {
            ranges[s] = {};
            ranges[s].font_size = static_cast<float>(atlas->sizes_[s]);
            ranges[s].array_of_unicode_codepoints = codepointList.data();
            ranges[s].num_chars = static_cast<int>(count);
            ranges[s].chardata_for_range = packed[s].data();
        }
        const int ok =
            stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        // Zero means at least one glyph did not fit, so the next round tries twice the side.
        if (ok) break;
    }
    atlas->glyphs_.resize(atlas->sizes_.size());
    for (std::size_t s = 0; s < packed.size(); ++s) {
        atlas->glyphs_[s].resize(count);
        for (std::size_t g = 0; g < count; ++g) {
            const stbtt_packedchar& p = packed[s][g];
            atlas->glyphs_[s][g] = {static_cast<float>(p.x0),
                                    static_cast<float>(p.y0),
                                    static_cast<float>(p.x1),
                                    static_cast<float>(p.y1),
                                    p.xoff,
                                    p.yoff,
                                    p.xoff2,
                                    p.yoff2};
        }
    }
    Image& img = atlas->image_;
    img.width = img.height = side;
    // Fills all four channels with 255; the loop below then replaces just the alpha with coverage.
    img.rgba.assign(static_cast<std::size_t>(side) * side * 4, 255);
    // Bottom-up rows so that v = 0 is the atlas's last row, as for every texture.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            img.rgba[(static_cast<std::size_t>(side - 1 - y) * side + x) * 4 + 3] =
                coverage[static_cast<std::size_t>(y) * side + x];
    return atlas;
}

// Returns a position in codepoints_, which also indexes advances_ and each size's glyph list.
int FontAtlas::glyphIndex(std::uint32_t codepoint) const {
    const auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), codepoint);
    if (it == codepoints_.end() || *it != codepoint) return fallback_;
    return static_cast<int>(it - codepoints_.begin());
}

float FontAtlas::kern(int first, int second) const {
    if (first < 0) return 0.0f;
    const auto it = kerning_.find(static_cast<std::uint32_t>((first << 16) | second));
    return it != kerning_.end() ? it->second : 0.0f;
}

float FontAtlas::lineAdvance(float size) const {
    // The font's descent is normally negative, so subtracting it adds the part below the baseline.
    return (ascentUnits_ - descentUnits_ + lineGapUnits_) * scaleFor(size);
}

float FontAtlas::ascent(float size) const {
    return ascentUnits_ * scaleFor(size);
}

float FontAtlas::runWidth(std::string_view text, std::size_t begin, std::size_t end, float scale) const {
    float width = 0.0f;
    int previous = -1;
    for (std::size_t i = begin; i < end;) {
        const std::uint32_t cp = decodeUtf8(text, i);
        // A carriage return takes no room and leaves previous alone, so "\r\n" text measures like
        // "\n" text.
        if (cp == '\r') continue;
        const int glyph = glyphIndex(cp == '\t' ? ' ' : cp);
        width += (kern(previous, glyph) + advances_[glyph] * (cp == '\t' ? 4.0f : 1.0f)) * scale;
        // A tab is four spaces wide, and the glyph after it is not kerned against it.
        previous = cp == '\t' ? -1 : glyph;
    }
    return width;
}

void FontAtlas::splitLines(std::string_view text, float size, float wrapWidth,
                           std::vector<Line>& lines) const {
    lines.clear();
    const float scale = scaleFor(size);
    std::size_t lineStart = 0;
    // Running one step past the last byte emits the final line. Empty text therefore gives one
    // empty line, and a trailing '\n' adds another. Testing single bytes is enough, as bytes of
    // multi-byte UTF-8 characters are never '\n' or a space.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreak(static_cast<unsigned char>(text[i]))) continue;
        // [lineStart, i) is one explicit line; wrap it word by word if asked.
        if (wrapWidth <= 0.0f) {
            lines.push_back({lineStart, i, runWidth(text, lineStart, i, scale)});
        } else {
            std::size_t start = lineStart, lastFit = lineStart;
            // Example: "aa bb cc" where only "aa bb" fits. Positions 2 and 5 fit and move lastFit
            // to 5; at 8 the line is too wide, so [0, 5) is emitted, start becomes 6, and [6, 8)
            // follows after the loop. While lastFit equals start no word has been taken yet, so
            // the first one is accepted even if too wide.
            for (std::size_t k = lineStart; k <= i; ++k) {
                if (k < i && text[k] != ' ') continue;
                // A word ends at k. Does the line still fit with it?
                if (runWidth(text, start, k, scale) <= wrapWidth || lastFit == start) {
                    lastFit = k;
                } else {
                    lines.push_back({start, lastFit, runWidth(text, start, lastFit, scale)});
                    start = lastFit + 1;  // skip the space the line broke at
                    // The word that did not fit opens the new line whatever its width.
                    lastFit = k;
                }
            }
            lines.push_back({start, i, runWidth(text, start, i, scale)});
        }
        lineStart = i + 1;
    }
}

TextExtent FontAtlas::measure(std::string_view text, float size, float wrapWidth) const {
    splitLines(text, size, wrapWidth, lines_);
    TextExtent extent;
    extent.lines = static_cast<int>(lines_.size());
    for (const Line& line : lines_)
        extent.width = std::max(extent.width, line.width);
    // The line gap counts only between lines. TextStyle::lineSpacing is not applied here, so this
    // equals layout's block height only when that is 1.
    extent.height = (ascentUnits_ - descentUnits_) * scaleFor(size) +
                    static_cast<float>(extent.lines - 1) * lineAdvance(size);
    return extent;
}

int FontAtlas::layout(std::string_view text, const Rect& rect, const TextStyle& style,
                      TextureHandle atlasTexture, std::vector<UiQuad>& out) const {
    if (style.size <= 0.0f) return 0;
    splitLines(text, style.size, style.wrap ? rect.width : 0.0f, lines_);
    const float scale = scaleFor(style.size);
    const float advanceY = lineAdvance(style.size) * style.lineSpacing;
    const float blockHeight =
        (ascentUnits_ - descentUnits_) * scale + static_cast<float>(lines_.size() - 1) * advanceY;
    const float top = rect.y + rect.height;
    float blockTop = top;
    // With y up, a rect from 100 to 300 and a block 50 high give 200 + 25 = 225 as the top,
    // leaving the block centred on 200.
    if (style.vAlign == VAlign::Middle) blockTop = rect.y + rect.height * 0.5f + blockHeight * 0.5f;
    if (style.vAlign == VAlign::Bottom) blockTop = rect.y + blockHeight;

    // Glyph bitmaps come from the smallest baked size at least as large as the requested one.
    std::size_t bake = sizes_.size() - 1;
    // With sizes 16, 32 and 64, a request for 20 uses 32 scaled by 0.625. A request for 100 finds
    // none large enough and keeps the last, 64, enlarged by 1.5625.
    for (std::size_t s = 0; s < sizes_.size(); ++s) {
        if (static_cast<float>(sizes_[s]) >= style.size) {
            bake = s;
            break;
        }
    }
    const float k = style.size / static_cast<float>(sizes_[bake]);
    const std::vector<Glyph>& glyphs = glyphs_[bake];
    const float invSide = 1.0f / static_cast<float>(image_.width);

    int added = 0;
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        const Line& line = lines_[n];
        float x = rect.x;
        if (style.hAlign == HAlign::Centre) x += (rect.width - line.width) * 0.5f;
        if (style.hAlign == HAlign::Right) x += rect.width - line.width;
        const float baseline = blockTop - ascentUnits_ * scale - static_cast<float>(n) * advanceY;
        int previous = -1;
        for (std::size_t i = line.begin; i < line.end;) {
            const std::uint32_t cp = decodeUtf8(text, i);
            if (cp == '\r') continue;
            const int glyph = glyphIndex(cp == '\t' ? ' ' : cp);
            x += kern(previous, glyph) * scale;
            const Glyph& g = glyphs[static_cast<std::size_t>(glyph)];
            // Glyphs with an empty box, such as a space, add no quad but still move the pen below.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                UiQuad& q = out.emplace_back();
                // Glyph offsets run y down from the baseline while the rect runs y up, so the
                // box's lower edge, yoff2, is subtracted to get the lower-left corner.
                q.rect = {x + g.xoff * k, baseline - g.yoff2 * k, (g.xoff2 - g.xoff) * k,
                          (g.yoff2 - g.yoff) * k};
                // The image's rows were flipped on loading, so the lower edge y1 becomes v = 1 -
                // y1 / side: 64 in a 256 atlas gives 0.75.
                q.uv = {g.x0 * invSide, 1.0f - g.y1 * invSide, (g.x1 - g.x0) * invSide,
                        (g.y1 - g.y0) * invSide};
                q.colour = style.colour;
                q.texture = atlasTexture;
                ++added;
            }
            x += advances_[glyph] * (cp == '\t' ? 4.0f : 1.0f) * scale;
            previous = cp == '\t' ? -1 : glyph;
        }
    }
    return added;
}

}  // namespace engine::render
