/*
 * Keeps one pointer to the metrics in use, with a built-in approximation standing in while it is
 * null, and decodes UTF-8 one code point at a time so that text can be measured glyph by glyph.
 */
#include "engine/ui/font_metrics.h"

namespace engine {

namespace {
const ApproximateFontMetrics kApproximation;
const FontMetrics* installed = nullptr;
}  // namespace

const FontMetrics& FontMetrics::Current() { return installed ? *installed : kApproximation; }

void FontMetrics::Install(const FontMetrics* metrics) { installed = metrics; }

// Line breaks take no width. At size 20 other glyphs advance 11, or 12 in bold.
float ApproximateFontMetrics::Advance(char32_t glyph, float size, FontStyle style) const {
    if (glyph == U'\n' || glyph == U'\r') return 0.0f;
    return size * (IsBold(style) ? kBoldAdvanceEm : kAdvanceEm);
}

// `offset` must be below text.size(), as the lead byte is read unchecked.
char32_t NextCodePoint(std::string_view text, size_t& offset) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++offset;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++offset;
        return U'\uFFFD';
    }
    // Tested before the continuation bytes are read, which keeps byte() inside the view.
    if (offset + size_t(length) > text.size()) {
        ++offset;
        return U'\uFFFD';
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(offset + size_t(i));
        if ((next & 0xC0) != 0x80) {
            ++offset;
            return U'\uFFFD';
        }
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    offset += size_t(length);
    return value;
}

}  // namespace engine
