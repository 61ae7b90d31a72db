#pragma once
// FontFace: one TrueType face, its file mapped read-only for the run (only the tables and outlines
// in use are ever paged in, and the system shares them with every other reader of the font). Everything it
// answers is in em units (1 = the font's size) with y up from the baseline, so one face serves every
// size; the glyph atlas turns it into pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

// A glyph's signed-distance field: 128 on the outline, rising inward by 128 / padding per pixel.
struct SdfBitmap {
    int width = 0, height = 0;
    // The bitmap's top-left corner from the pen on the baseline, in pixels, y down.
    int offsetX = 0, offsetY = 0;
    std::vector<uint8_t> pixels;  // width × height, rows from the top
};

class FontFace {
public:
    // InvalidOperationError naming the file when it cannot be read or is no TrueType face.
    FontFace(std::string path, int faceIndex = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }

    // 0 (the font's ".notdef" box) when the face has no glyph for the code point.
    int GlyphIndex(char32_t codePoint) const;
    float AdvanceEm(int glyph) const;
    // The kerning between two neighbouring glyphs (negative pulls them together).
    float KernEm(int left, int right) const;

    float ascentEm() const { return ascentEm_; }
    float descentEm() const { return descentEm_; }  // below the baseline: negative
    float lineGapEm() const { return lineGapEm_; }
    // Baseline to baseline.
    float lineHeightEm() const { return ascentEm_ - descentEm_ + lineGapEm_; }

    // The glyph's distance field at `emPixels` pixels per em with `padding` pixels of field around the
    // outline; an empty bitmap for glyphs without an outline (the space).
    SdfBitmap RasteriseSdf(int glyph, float emPixels, int padding) const;
    // Plain coverage at `emPixels` per em (how the field's quality is judged).
    SdfBitmap RasteriseCoverage(int glyph, float emPixels) const;

private:
    void Open();
    void Close();

    std::string path_;
    const uint8_t* data_ = nullptr;  // the whole file: mapped, or in fallback_ where it cannot be
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<uint8_t> fallback_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float unitsPerEm_ = 1;
    float ascentEm_ = 0, descentEm_ = 0, lineGapEm_ = 0;
};

}  // namespace engine
