/*
 * Brings a font file into memory, picks one face in it and answers glyph queries through
 * stb_truetype. The parsed info_ refers to the file's bytes instead of copying them, so the
 * mapping or fallback buffer must stay in place until the last query. Metrics come back as
 * fractions of the em, to be multiplied by the type size, while the rasterisers take that size in
 * pixels and return bitmaps of their own.
 */
#include "engine/render/font/font_face.h"

#include <fmt/format.h>
#include <stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/core/errors.h"

namespace engine {

FontFace::FontFace(std::string path, int faceIndex) : path_(std::move(path)), info_(std::make_unique<stbtt_fontinfo>()) {
    Open();
    // An empty file takes the -1 path, so stb never reads from it; stb itself gives a negative
    // offset for a face index the file lacks.
    const int offset = size_ > 0 ? stbtt_GetFontOffsetForIndex(data_, faceIndex) : -1;
    if (offset < 0 || !stbtt_InitFont(info_.get(), data_, offset)) {
        // A constructor that throws gets no destructor call, so the mapping has to be released
        // here.
        Close();
        throw InvalidOperationError(fmt::format("'{}' holds no TrueType face {}", path_, faceIndex));
    }
    // The scale that maps the em square (not ascent to descent) to one unit, as the sizes of type mean.
    unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    // At 2048 units to the em, an ascent of 1536 becomes 0.75 and a descent of -512 becomes -0.25.
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
    ascentEm_ = static_cast<float>(ascent) / unitsPerEm_;
    descentEm_ = static_cast<float>(descent) / unitsPerEm_;
    lineGapEm_ = static_cast<float>(lineGap) / unitsPerEm_;
}

FontFace::~FontFace() { Close(); }

void FontFace::Open() {
    // Mapped rather than read: a face's file is megabytes of outlines of which a run draws a few
    // hundred glyphs, and a mapping holds only the pages those touch.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InvalidOperationError(fmt::format("the font file '{}' cannot be read", path_));
    struct stat info {};
    // mmap refuses a length of zero, so an empty file goes to the plain read below.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        // The mapping stays valid after its descriptor is closed.
        void* at = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            data_ = static_cast<const uint8_t*>(at);
            size_ = static_cast<size_t>(info.st_size);
            mapped_ = true;
        }
    }
    ::close(fd);
    if (mapped_) return;
    // A file system that cannot map (or a file of no known size): read it whole.
    std::ifstream file(path_, std::ios::binary);
    if (!file) throw InvalidOperationError(fmt::format("the font file '{}' cannot be read", path_));
    fallback_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // data_ points into the vector, which must not be resized while the face is in use.
    data_ = fallback_.data();
    size_ = fallback_.size();
}

void FontFace::Close() {
    // Unmapping needs the address and size, so it comes before they are cleared; a second Close
    // then finds nothing to unmap.
    if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
    mapped_ = false;
    data_ = nullptr;
    size_ = 0;
    fallback_.clear();
}

// Gives 0, the font's missing-glyph entry, for a code point the face does not cover.
int FontFace::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint));
}

float FontFace::AdvanceEm(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    return static_cast<float>(advance) / unitsPerEm_;
}

// The order of the pair matters; a negative result draws the two glyphs together.
float FontFace::KernEm(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) / unitsPerEm_;
}

SdfBitmap FontFace::RasteriseSdf(int glyph, float emPixels, int padding) const {
    SdfBitmap out;
    const float scale = emPixels / unitsPerEm_;
    // The outline lies at 128 and values fall to 0 across the padding: with a padding of 8 each
    // pixel is worth 16, so 4 pixels outside gives 64 and 8 gives 0. The padding must be above
    // zero.
    const float perPixel = 128.0f / static_cast<float>(padding);
    unsigned char* pixels = stbtt_GetGlyphSDF(info_.get(), scale, glyph, padding, 128, perPixel, &out.width,
                                              &out.height, &out.offsetX, &out.offsetY);
    // A glyph without an outline, such as a space, has no pixels and gives an empty bitmap.
    if (!pixels) return SdfBitmap{};
    out.pixels.assign(pixels, pixels + static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    stbtt_FreeSDF(pixels, nullptr);
    return out;
}

SdfBitmap FontFace::RasteriseCoverage(int glyph, float emPixels) const {
    SdfBitmap out;
    const float scale = emPixels / unitsPerEm_;
    // One byte of coverage per pixel, in a box cut tight to the glyph without padding; the offsets
    // place that box relative to the glyph's origin.
    unsigned char* pixels =
        stbtt_GetGlyphBitmap(info_.get(), scale, scale, glyph, &out.width, &out.height, &out.offsetX, &out.offsetY);
    if (!pixels) return SdfBitmap{};
    out.pixels.assign(pixels, pixels + static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    stbtt_FreeBitmap(pixels, nullptr);
    return out;
}

}  // namespace engine
