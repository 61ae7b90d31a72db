/*
 * Converts colours between float channels, hex text and hue, saturation and value. Both hex
 * directions pass through Color32, so the text carries 8 bits a channel: FromHex fills bytes and
 * widens them, ToHex rounds through ToByte first. The HSV pair works on floats throughout and does
 * not carry alpha.
 */
#include "engine/core/math/color.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t ToByte(float channel) {
    // NaN fails both comparisons of Clamp01 and would reach the cast; it reads as 0.
    if (std::isnan(channel)) return 0;
    // Rounds rather than truncates: 0.5 gives 127.5 and so 128.
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color Color::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw ArgumentError(fmt::format("'{}' is not a colour: expected #RRGGBB or #RRGGBBAA", text));
    }
    uint8_t channels[4] = {0, 0, 0, 255};
    // The accepted lengths are odd, so text[i + 1] exists for each i. i = 1, 3, 5 and 7 fill
    // channels 0 to 3; a text without alpha stops at 5 and leaves the 255.
    for (size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            throw ArgumentError(
                fmt::format("'{}' is not a colour: '{}{}' is not a hex byte", text, text[i], text[i + 1]));
        }
        channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return Color32{channels[0], channels[1], channels[2], channels[3]}.ToColor();
}

std::string Color::ToHex(Color c, bool withAlpha) {
    const Color32 b = Color32::FromColor(c);
    if (withAlpha) return fmt::format("#{:02X}{:02X}{:02X}{:02X}", b.r, b.g, b.b, b.a);
    return fmt::format("#{:02X}{:02X}{:02X}", b.r, b.g, b.b);
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    s = Mathf::Clamp01(s);
    // The clamp holds the sector at 5 should rounding make h exactly 6; f is then 1 and q equals
    // p, which gives the colour of hue 0.
    const int sector = Mathf::Clamp(Mathf::FloorToInt(h), 0, 5);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float max = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    const float min = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    const float range = max - min;
    v = max;
    s = max > 0.0f ? range / max : 0.0f;
    // Greys have no hue, so 0 is reported; the divisions below need a positive range.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (max == c.r) {
        // A hue just below red comes out negative: (1, 0, 0.5) gives -0.5 sixths, which Repeat
        // wraps to 11/12.
        sixths = (c.g - c.b) / range;
    } else if (max == c.g) {
        sixths = 2.0f + (c.b - c.r) / range;
    } else {
        sixths = 4.0f + (c.r - c.g) / range;
    }
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
}

Color32 Color32::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace engine
