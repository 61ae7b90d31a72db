/*
 * Turns code points into packed distance-field glyphs on demand. Glyph looks a code point up, then
 * its glyph index, and only when both are unknown goes through Pack to rasterise and Store to copy
 * the field into the image. Store gets its spot from Place, which fills horizontal shelves and
 * calls Grow when a new shelf would pass the bottom. WarmPrintable takes a shortcut: it rasterises
 * on other threads and calls Store itself from the constructing thread. Both maps hold slots into
 * glyphs_, and rects_ runs parallel to it, so the two must be appended together.
 */
#include "engine/render/font/glyph_atlas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <optional>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kGutter = 1;  // empty texels between glyphs, so filtering never bleeds a neighbour in
constexpr FontStyle kStyles[] = {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic};
}  // namespace

// The height limit is raised to at least 16 and has to be initialised before height_, whose clamp
// reads it; the member order in the class ensures that. Rows start at revision 1, so a copy that
// counts from 0 sees all of them as new.
GlyphAtlas::GlyphAtlas(const FontLibrary& fonts, int initialHeight, bool warm, int maxHeight)
    : fonts_(fonts), maxHeight_(std::max(maxHeight, 16)), height_(std::clamp(initialHeight, 16, maxHeight_)) {
    pixels_.assign(static_cast<size_t>(kWidth) * static_cast<size_t>(height_), 0);
    rowRevisions_.assign(static_cast<size_t>(height_), revision_);
    rects_.reserve(1024);
    byCodePoint_.reserve(2048);
    byGlyphIndex_.reserve(2048);
    if (warm) WarmPrintable();
}

void GlyphAtlas::WarmPrintable() {
    // A distance field costs about a millisecond a glyph, so the styles are rasterised side by side (the
    // faces are only read) and packed in order afterwards, which keeps the layout the same every run.
    std::vector<char32_t> points;
    for (char32_t c = U' '; c <= U'~'; ++c) points.push_back(c);
    points.push_back(U'\uFFFD');
    points.push_back(0xE000);  // a private-use point no face maps: the ".notdef" box
    struct Field {
        int glyphIndex;
        SdfBitmap bitmap;
    };
    std::vector<std::future<std::vector<Field>>> styles;
    for (FontStyle style : kStyles) {
        // The tasks read `points` by reference. It is declared before the futures and so destroyed
        // after them, and a future from std::async waits for its task when destroyed, so the list
        // outlives the tasks even if get() throws.
        styles.push_back(std::async(std::launch::async, [&, style] {
            const FontFace& face = fonts_.face(style);
            std::vector<Field> fields;
            for (char32_t c : points) {
                const int index = face.GlyphIndex(c);
                fields.push_back({index, face.RasteriseSdf(index, kEmPixels, kPadding)});
            }
            return fields;
        }));
    }
    for (size_t s = 0; s < styles.size(); ++s) {
        const FontStyle style = kStyles[s];
        const std::vector<Field> fields = styles[s].get();
        for (size_t i = 0; i < points.size(); ++i) {
            // Code points that share a glyph share one slot: if the face lacks U+FFFD, both it and
            // 0xE000 come out as glyph 0, which is stored once.
            const uint64_t key = Key(style, static_cast<uint32_t>(fields[i].glyphIndex));
            auto known = byGlyphIndex_.find(key);
            const size_t slot = known != byGlyphIndex_.end() ? known->second
                                                              : Store(style, fields[i].glyphIndex, fields[i].bitmap);
            byCodePoint_.emplace(Key(style, static_cast<uint32_t>(points[i])), slot);
        }
    }
}

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas(FontLibrary::Shared(), 512);
    return atlas;
}

// Only the packing matters here, so the returned glyphs are dropped. Both ends are included, and
// nothing happens when `first` is above `last`.
void GlyphAtlas::Warm(FontStyle style, char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) Glyph(style, c);
}

const AtlasGlyph& GlyphAtlas::Glyph(FontStyle style, char32_t codePoint) {
    const uint64_t key = Key(style, static_cast<uint32_t>(codePoint));
    if (auto found = byCodePoint_.find(key); found != byCodePoint_.end()) return glyphs_[found->second];
    const int glyphIndex = fonts_.face(style).GlyphIndex(codePoint);
    size_t slot;
    // A new code point may still lead to a glyph that is already packed. Recording it under its
    // own key makes the next call end at the first lookup.
    if (auto known = byGlyphIndex_.find(Key(style, static_cast<uint32_t>(glyphIndex))); known != byGlyphIndex_.end())
        slot = known->second;
    else
        slot = Pack(style, glyphIndex);
    byCodePoint_.emplace(key, slot);
    return glyphs_[slot];
}

size_t GlyphAtlas::Pack(FontStyle style, int glyphIndex) {
    return Store(style, glyphIndex, fonts_.face(style).RasteriseSdf(glyphIndex, kEmPixels, kPadding));
}

// Returns the slot of the glyph in glyphs_. A glyph without an outline takes no room and leaves
// the revision alone, but still gets a slot for its advance. When there is no room, the result is
// the style's box, or an entry without a quad if no box is packed; neither is entered in
// byGlyphIndex_.
size_t GlyphAtlas::Store(FontStyle style, int glyphIndex, const SdfBitmap& field) {
    const FontFace& face = fonts_.face(style);
    AtlasGlyph glyph;
    glyph.glyphIndex = glyphIndex;
    glyph.advanceEm = face.AdvanceEm(glyphIndex);
    AtlasRect rect;
    if (field.width > 0 && field.height > 0) {
        const std::optional<AtlasRect> room = Place(field.width, field.height);
        if (!room) {
            // Full: the glyph draws as the ".notdef" box rather than failing a frame.
            if (!full_) Log::Warning("the glyph atlas is full at {} rows; new glyphs draw as boxes", maxHeight_);
            full_ = true;
            if (auto box = byGlyphIndex_.find(Key(style, 0)); box != byGlyphIndex_.end() && glyphIndex != 0)
                return box->second;
            glyphs_.push_back(glyph);  // no quad: only its advance
            rects_.push_back(rect);
            return glyphs_.size() - 1;
        }
        rect = *room;
        // Raised before the copy so that the rows written below carry the new number; rows beside
        // them keep their old stamps.
        ++revision_;
        for (int row = 0; row < field.height; ++row) {
            std::memcpy(&pixels_[static_cast<size_t>(rect.y + row) * kWidth + static_cast<size_t>(rect.x)],
                        &field.pixels[static_cast<size_t>(row) * static_cast<size_t>(field.width)],
                        static_cast<size_t>(field.width));
            rowRevisions_[static_cast<size_t>(rect.y + row)] = revision_;
        }
        const float perPixel = 1.0f / kEmPixels;
        // The bitmap measures y down and the plane y up, so the bottom edge gives the minimum.
        // With offsetY -30 and height 40, the quad runs from -10 to 30 pixels, which at 40 per em
        // is -0.25 to 0.75 em.
        glyph.planeMin = Vec2(static_cast<float>(field.offsetX), -static_cast<float>(field.offsetY + field.height)) * perPixel;
        glyph.planeMax = Vec2(static_cast<float>(field.offsetX + field.width), -static_cast<float>(field.offsetY)) * perPixel;
        glyph.texelMin = Vec2(static_cast<float>(rect.x), static_cast<float>(rect.y));
        glyph.texelMax = Vec2(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height));
    }
    glyphs_.push_back(glyph);
    rects_.push_back(rect);
    const size_t slot = glyphs_.size() - 1;
    byGlyphIndex_.emplace(Key(style, static_cast<uint32_t>(glyphIndex)), slot);
    return slot;
}

std::optional<AtlasRect> GlyphAtlas::Place(int width, int height) {
    if (width + kGutter > kWidth) throw ArgumentError(fmt::format("a glyph {} texels wide does not fit the atlas", width));
    // The first shelf that is tall enough without wasting much of its height, else a new one below.
    for (Shelf& shelf : shelves_) {
        // A shelf takes glyphs of 70 to 100 percent of its height: one 40 rows tall accepts 28 to
        // 40, and 27 goes elsewhere. The gutter to the right is counted in the width.
        if (height <= shelf.height && height * 10 >= shelf.height * 7 && shelf.used + width + kGutter <= kWidth) {
            AtlasRect rect{shelf.used, shelf.y, width, height};
            shelf.used += width + kGutter;
            return rect;
        }
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height + kGutter;
    // A refused growth leaves the shelves untouched, so a later glyph that fits an existing shelf
    // is still packed after the atlas has reported itself full.
    if (top + height > height_ && !Grow(top + height)) return std::nullopt;
    shelves_.push_back(Shelf{top, height, width + kGutter});
    return AtlasRect{0, top, width, height};
}

// Doubles the height until the needed row fits: from 256, a bottom of 300 gives 512. With the
// width fixed, resizing keeps each texel at its coordinates, but it can move the storage, so a
// pointer taken from pixels() earlier must be fetched again.
bool GlyphAtlas::Grow(int neededBottom) {
    int next = height_;
    while (next < neededBottom) next *= 2;
    if (next > maxHeight_) return false;
    ++revision_;
    pixels_.resize(static_cast<size_t>(kWidth) * static_cast<size_t>(next), 0);
    rowRevisions_.resize(static_cast<size_t>(next), revision_);
    height_ = next;
    return true;
}

std::vector<AtlasRect> GlyphAtlas::PackedRects() const {
    std::vector<AtlasRect> out;
    // Entries of width 0 stand for glyphs that took no room in the image.
    for (const AtlasRect& rect : rects_)
        if (rect.width > 0) out.push_back(rect);
    return out;
}

}  // namespace engine
