/*
 * Checks the widths, kerning and line heights that TrueTypeFontMetrics reports, mostly by
 * comparing measurements with each other instead of with fixed numbers for one font. MeasureWidth
 * is held against sums of Advance and Kerning, against the widest line of a text, and against the
 * same text with its bad bytes replaced. Every test gets its own metrics object from the fixture.
 * One test also changes the shared current metrics and has to put them back.
 */
#include "engine/render/font/true_type_font_metrics.h"

#include <gtest/gtest.h>

#include "engine/render/font/text_layout.h"

namespace engine {
namespace {

class TrueTypeMetrics : public testing::Test {
protected:
    TrueTypeFontMetrics metrics;
    static constexpr float kSize = 32;
};

TEST_F(TrueTypeMetrics, GlyphsHaveTheirOwnWidths) {
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
        const float narrow = metrics.MeasureWidth("iii", kSize, style);
        const float wide = metrics.MeasureWidth("WWW", kSize, style);
        EXPECT_GT(narrow, 0.0f);
        // Three letters stand against three, so metrics that gave every glyph the same width would
        // fail here.
        EXPECT_GT(wide, 2.0f * narrow) << static_cast<int>(style);
    }
    EXPECT_FLOAT_EQ(metrics.Advance(U'\n', kSize, FontStyle::Normal), 0.0f);
    EXPECT_FLOAT_EQ(metrics.Advance(U'W', 2 * kSize, FontStyle::Normal), 2 * metrics.Advance(U'W', kSize, FontStyle::Normal));
}

TEST_F(TrueTypeMetrics, KerningPullsPairsTogether) {
    const float apart = metrics.Advance(U'A', kSize, FontStyle::Normal) + metrics.Advance(U'V', kSize, FontStyle::Normal);
    const float kerned = metrics.MeasureWidth("AV", kSize, FontStyle::Normal);
    // The half-unit margin at size 32 keeps rounding from passing as kerning. The kerning value is
    // signed, so a pair pulled together gives a negative number.
    EXPECT_LT(kerned, apart - 0.5f);
    EXPECT_FLOAT_EQ(kerned - apart, metrics.Kerning(U'A', U'V', kSize, FontStyle::Normal));
    // A pair the font does not kern measures as the sum of its advances.
    EXPECT_FLOAT_EQ(metrics.MeasureWidth("HH", kSize, FontStyle::Normal), 2 * metrics.Advance(U'H', kSize, FontStyle::Normal));
}

TEST_F(TrueTypeMetrics, SeveralLinesMeasureAsTheWidest) {
    EXPECT_FLOAT_EQ(metrics.MeasureWidth("ab\nWWWW\nc", kSize, FontStyle::Normal),
                    metrics.MeasureWidth("WWWW", kSize, FontStyle::Normal));
}

TEST_F(TrueTypeMetrics, LinesAreTallerThanTheAscent) {
    EXPECT_GT(metrics.Ascent(kSize), 0.7f * kSize);
    EXPECT_GT(metrics.LineHeight(kSize), metrics.Ascent(kSize));
    EXPECT_LT(metrics.LineHeight(kSize), 1.5f * kSize);
}

TEST_F(TrueTypeMetrics, IsNotInstalledByDefault) {
    EXPECT_EQ(dynamic_cast<const TrueTypeFontMetrics*>(&FontMetrics::Current()), nullptr);
    FontMetrics::Install(&metrics);
    EXPECT_EQ(&FontMetrics::Current(), &metrics);
    // Install keeps the address it is given, as the line above shows, and the fixture's metrics
    // die with the test, so the pointer must be dropped here.
    FontMetrics::Install(nullptr);
}

// Each bad byte of malformed UTF-8 stands for one U+FFFD, whatever follows it.
TEST_F(TrueTypeMetrics, MalformedUtf8MeasuresAsOneReplacementPerBadByte) {
    // Only widths are compared, not decoded text. The first row splits its literals because a b
    // straight after \xFF would be read as one more hex digit.
    const struct {
        const char* bytes;
        const char* reads;
    } table[] = {
        {"a\xFF" "b", "a\uFFFD" "b"},
        {"\xC3", "\uFFFD"},                          // a lead byte cut off at the end
        {"\xE2\x82", "\uFFFD\uFFFD"},                // a three-byte lead with one continuation
        {"\x80\x80\x80", "\uFFFD\uFFFD\uFFFD"},      // continuations without a lead
        {"\xC3(", "\uFFFD("},                        // a lead followed by no continuation
        {"\xC3\xA9", "\xC3\xA9"},                    // well formed: é
    };
    for (const auto& row : table) {
        EXPECT_FLOAT_EQ(metrics.MeasureWidth(row.bytes, kSize, FontStyle::Normal),
                        metrics.MeasureWidth(row.reads, kSize, FontStyle::Normal))
            << testing::PrintToString(std::string(row.bytes));
    }
}

}  // namespace
}  // namespace engine
