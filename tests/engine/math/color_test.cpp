/*
 * Checks colors as floats, bytes, hex text and HSV, and the arithmetic on them. Float results are
 * compared channel by channel with a small tolerance, while bytes, hex text and the named
 * constants must match exactly. The loops over all 256 byte values prove that going to floats or
 * text and back loses nothing.
 */
#include "engine/core/math/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/errors.h"

namespace engine {

// This stands outside the unnamed namespace because GoogleTest looks it up in the namespace of
// Color itself; inside, it would not be found.
void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

// One expectation per channel makes a failure name the channel that is off.
void ExpectColorNear(Color actual, Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(ColorHex, ParsesBothFormsInEitherCase) {
    EXPECT_EQ(Color::FromHex("#FF0000"), Color::red());
    EXPECT_EQ(Color::FromHex("#ffffff"), Color::white());
    EXPECT_EQ(Color::FromHex("#00000000"), Color::clear());
    ExpectColorNear(Color::FromHex("#00fF0080"), Color{0, 1, 0, 128 / 255.0f});
    ExpectColorNear(Color::FromHex("#12345678"),
                    Color{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 0x78 / 255.0f});
}

TEST(ColorHex, WritesUpperCaseAndRoundTrips) {
    EXPECT_EQ(Color::ToHex(Color::FromHex("#a1b2c3d4")), "#A1B2C3D4");
    EXPECT_EQ(Color::ToHex(Color::FromHex("#a1b2c3")), "#A1B2C3FF");
    EXPECT_EQ(Color::ToHex(Color::FromHex("#a1b2c3d4"), false), "#A1B2C3");
    // The channels run through different values so that a swapped pair would show. Alpha also
    // takes every byte value, since 7 shares no factor with 256.
    for (int v = 0; v < 256; ++v) {
        const Color32 c{static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2),
                        static_cast<uint8_t>((v * 7) % 256)};
        const std::string hex = Color::ToHex(c.ToColor());
        EXPECT_EQ(Color32::FromColor(Color::FromHex(hex)), c) << hex;
    }
    // Channels outside 0..1 clamp; in between they round to the nearest byte.
    EXPECT_EQ(Color::ToHex(Color{2.0f, -1.0f, 0.5f, 0.999f}), "#FF0080FF");
}

TEST(ColorHex, RejectsMalformedText) {
    // Besides wrong lengths and a missing or doubled #, the table has texts of the right length
    // with a space or a minus sign inside, which a lenient number parser could accept.
    const char* table[] = {"",        "#",           "FF0000",   "#FF00",    "#FF00000", "#GG0000",
                           "#FF 000", "#FF0000FF00", " #FF0000", "#FF0000 ", "##FF0000", "#-10000"};
    for (const char* text : table) {
        try {
            Color::FromHex(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ArgumentError& e) {
            // The message must quote the refused text, so that whoever reads the error can find
            // the bad value.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST(ColorHsv, ConvertsTheHueCircleBothWays) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue is a fraction of the full circle, so the pure colors lie a sixth apart. Grays have no
    // hue of their own and must give 0. In the last row the channels span 0.8 * 0.5 = 0.4 below
    // 0.8, so the lowest is 0.4, and a hue half way from yellow to green puts red at 0.6.
    const Case table[] = {
        {0, 1, 1, Color::red()},
        {1 / 6.0f, 1, 1, Color::yellow()},
        {1 / 3.0f, 1, 1, Color::green()},
        {0.5f, 1, 1, Color::cyan()},
        {2 / 3.0f, 1, 1, Color::blue()},
        {5 / 6.0f, 1, 1, Color::magenta()},
        {0, 0, 0.5f, Color::gray()},
        {0, 0, 0, Color::black()},
        {0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f}},
    };
    for (const Case& c : table) {
        ExpectColorNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
        // The outputs start at -1, a value no case expects, so one left unwritten fails.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    // The hue wraps; NaN does not reach an integer conversion.
    ExpectColorNear(Color::HSVToRGB(1.0f, 1, 1), Color::red());
    // A hue of -1/3 wraps to 2/3, which is blue.
    ExpectColorNear(Color::HSVToRGB(-1 / 3.0f, 1, 1), Color::blue());
    Color::HSVToRGB(std::numeric_limits<float>::quiet_NaN(), 1, 1);
}

TEST(Color32Conversion, ClampsRoundsAndKeepsEveryByte) {
    // Out-of-range channels clamp to 255 and 0, 0.5 * 255 = 127.5 rounds up to 128, and NaN
    // becomes 0.
    EXPECT_EQ(Color32::FromColor(Color{1.5f, -0.5f, 0.5f, std::numeric_limits<float>::quiet_NaN()}),
              (Color32{255, 0, 128, 0}));
    for (int v = 0; v < 256; ++v) {
        const Color32 c{static_cast<uint8_t>(v), 0, 0, 255};
        EXPECT_EQ(Color32::FromColor(c.ToColor()), c);
    }
}

TEST(ColorArithmetic, ComponentWiseOperatorsAndLerp) {
    const Color a{0.2f, 0.4f, 0.6f, 1.0f};
    const Color b{0.6f, 0.0f, 0.2f, 0.5f};
    // Sums and differences are not clamped: alpha reaches 1.5 here and red falls to -0.4 below.
    ExpectColorNear(a + b, Color{0.8f, 0.4f, 0.8f, 1.5f});
    ExpectColorNear(a - b, Color{-0.4f, 0.4f, 0.4f, 0.5f});
    ExpectColorNear(a * b, Color{0.12f, 0.0f, 0.12f, 0.5f});
    ExpectColorNear(a * 2.0f, 2.0f * a);
    ExpectColorNear(Color::Lerp(a, b, 0.5f), Color{0.4f, 0.2f, 0.4f, 0.75f});
    // Lerp limits t to 1, so 4.0 gives exactly b. LerpUnclamped goes on past it: red is 0.2 + 2 *
    // 0.4 = 1.0 and alpha 1 - 2 * 0.5 = 0.
    EXPECT_EQ(Color::Lerp(a, b, 4.0f), b);
    ExpectColorNear(Color::LerpUnclamped(a, b, 2.0f), Color{1.0f, -0.4f, -0.2f, 0.0f});
    // Alpha defaults to 1 when only three channels are given.
    EXPECT_EQ((Color{1, 0, 0}), Color::red());
}

}  // namespace
}  // namespace engine
