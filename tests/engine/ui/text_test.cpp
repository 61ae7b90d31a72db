/*
 * Checks text from markup to placed lines. ParseRichText strips the tags it understands and splits
 * the visible text into runs of one size, style and colour; Text measures its runs, breaks them
 * into lines and places these in its rectangle. The expected numbers rest on the default metrics:
 * a glyph is 0.55 of the font size wide (0.6 in bold), a line is 1.15 high and its ascent 0.9. The
 * metrics are global, so the test that replaces them puts the default back.
 */
#include "engine/ui/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rich_text.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::UITest;

// A run as the cases below write it: visible text, size, style, colour if any.
struct RunSpec {
    std::string text;
    float size;
    FontStyle style = FontStyle::Normal;
    bool colored = false;
    Color color = Color::white();
};

struct RichCase {
    const char* name;
    std::string source;
    std::string visible;
    std::vector<RunSpec> runs;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, ParsesIntoRunsOfOneLook) {
    std::string visible;
    std::vector<TextRun> runs;
    ParseRichText(GetParam().source, true, 14.0f, FontStyle::Normal, visible, runs);
    EXPECT_EQ(visible, GetParam().visible);
    // Stops on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(runs.size(), GetParam().runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        const RunSpec& want = GetParam().runs[i];
        SCOPED_TRACE("run " + std::to_string(i));
        // begin and end are offsets into the visible text, not the source, with end excluded.
        EXPECT_EQ(visible.substr(runs[i].begin, runs[i].end - runs[i].begin), want.text);
        EXPECT_EQ(runs[i].size, want.size);
        EXPECT_EQ(runs[i].style, want.style);
        EXPECT_EQ(runs[i].hasColor, want.colored);
        if (want.colored) {
            EXPECT_EQ(runs[i].color, want.color);
        }
    }
}

// Sizes nest: closing 40 returns to 20, and closing 20 to the base 14. Tags around nothing leave
// no trace, so a and b join into one run. A tag that is unknown, malformed or unopened stays in
// the visible text, brackets included.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "Level 3", "Level 3", {{"Level 3", 14}}},
        RichCase{"SizeRun", "+<size=60>250</size>$", "+250$", {{"+", 14}, {"250", 60}, {"$", 14}}},
        RichCase{"NestedSizes",
                 "<size=20>a<size=40>b</size>c</size>d",
                 "abcd",
                 {{"a", 20}, {"b", 40}, {"c", 20}, {"d", 14}}},
        RichCase{
            "Styles",
            "<b>x</b><i>y<b>z</b></i>",
            "xyz",
            {{"x", 14, FontStyle::Bold}, {"y", 14, FontStyle::Italic}, {"z", 14, FontStyle::BoldAndItalic}}},
        RichCase{"Colors",
                 "<color=#FF000080>r</color><color=cyan>c</color>",
                 "rc",
                 {{"r", 14, FontStyle::Normal, true, Color{1, 0, 0, 128 / 255.0f}},
                  {"c", 14, FontStyle::Normal, true, Color::cyan()}}},
        RichCase{"EmptyTagsLeaveNoRun", "a<size=30></size>b", "ab", {{"ab", 14}}},
        RichCase{"BadSizeIsText", "<size=big>x", "<size=big>x", {{"<size=big>x", 14}}},
        RichCase{"ZeroSizeIsText", "<size=0>x", "<size=0>x", {{"<size=0>x", 14}}},
        RichCase{"UnopenedCloseIsText", "x</size>", "x</size>", {{"x</size>", 14}}},
        RichCase{"UnknownTagIsText", "<u>x</u>", "<u>x</u>", {{"<u>x</u>", 14}}},
        RichCase{"ComparisonsAreText", "1 < 2 > 0", "1 < 2 > 0", {{"1 < 2 > 0", 14}}},
        RichCase{"UnclosedTagIsText", "<size=20", "<size=20", {{"<size=20", 14}}},
        RichCase{"Empty", "", "", {}}),
    [](const ::testing::TestParamInfo<RichCase>& info) { return std::string(info.param.name); });

TEST(RichTextPlainTest, WithoutRichTextTagsAreShownAsWritten) {
    std::string visible;
    std::vector<TextRun> runs;
    ParseRichText("<b>x</b>", false, 20.0f, FontStyle::Bold, visible, runs);
    EXPECT_EQ(visible, "<b>x</b>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style, FontStyle::Bold);
}

class TextTest : public UITest {
protected:
    Text& MakeText(float width, float height, std::string_view content) {
        GameObject& go =
            Element(MakeCanvas().gameObject(), "label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(width, height));
        Text& text = go.AddComponent<Text>();
        text.SetFontSize(20);
        text.SetText(content);
        return text;
    }
};

TEST_F(TextTest, MeasuresWithTheGlyphAdvanceOfEachRun) {
    Text& text = MakeText(1000, 200, "Level 12");
    EXPECT_FLOAT_EQ(text.preferredWidth(), 8 * 0.55f * 20);
    text.SetText("<size=40>12</size>%");
    // Mixed sizes add up run by run: 2 x 22 + 11 = 55, and in bold 2 x 24 + 12 = 60.
    EXPECT_FLOAT_EQ(text.preferredWidth(), 2 * 0.55f * 40 + 0.55f * 20);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 1.15f * 40) << "a line is as high as its largest run";
    text.SetFontStyle(FontStyle::Bold);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 2 * 0.6f * 40 + 0.6f * 20);
}

TEST_F(TextTest, WrapsBetweenWordsAndPlacesLinesByItsAlignment) {
    // Each glyph is 11 wide: "aaaa bbbb" is 99, so a 60-wide text holds one word a line.
    Text& text = MakeText(60, 200, "aaaa bbbb\ncc");
    text.SetAlignment(TextAnchor::MiddleCenter);
    const TextLayout& layout = text.layout();
    ASSERT_EQ(layout.lines.size(), 3u);
    // The space at the break is not counted: 4 x 11 = 44, not 55. Centred, the line starts 44 / 2
    // = 22 left of the middle.
    EXPECT_FLOAT_EQ(layout.lines[0].width, 44);
    EXPECT_FLOAT_EQ(layout.lines[0].x, -22);
    EXPECT_FLOAT_EQ(layout.lines[2].x, -11);
    const float lineHeight = 1.15f * 20;
    // Three lines of 23 make a block 69 high, so its top is 34.5 above the middle; the baseline
    // lies one ascent of 18 lower, at 16.5.
    EXPECT_FLOAT_EQ(layout.lines[0].top, 1.5f * lineHeight);
    EXPECT_FLOAT_EQ(layout.lines[0].baseline, 1.5f * lineHeight - 0.9f * 20);
    const TextSegment& second = layout.segments[layout.lines[1].firstSegment];
    EXPECT_EQ(text.displayText().substr(second.begin, second.end - second.begin), "bbbb");

    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text.layout().lines.size(), 2u);
}

TEST_F(TextTest, TruncatesLinesBelowItsRectangle) {
    Text& text = MakeText(1000, 50, "one\ntwo\nthree");
    // Two lines take 46 of the 50 units and a third would need 69. The preferred height still
    // counts all three.
    EXPECT_EQ(text.layout().lines.size(), 2u);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 3 * 1.15f * 20);
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(text.layout().lines.size(), 3u);
}

TEST_F(TextTest, RelaysOutWhenItsRectangleChanges) {
    Text& text = MakeText(60, 200, "aaaa bbbb");
    EXPECT_EQ(text.layout().lines.size(), 2u);
    // The text itself is not touched, so the layout must notice the new width by itself: the
    // 99-wide content now fits in 200.
    RectTransform::Of(text.gameObject()).SetSizeDelta(Vec2(200, 200));
    EXPECT_EQ(text.layout().lines.size(), 1u);
    EXPECT_THROW(text.SetFontSize(-1), ArgumentError);
}

// Every glyph a full em wide, to show that every measure goes through the installed metrics.
class WideMetrics final : public FontMetrics {
public:
    float Advance(char32_t, float size, FontStyle) const override { return size; }
    float LineHeight(float size) const override { return size * 2.0f; }
    float Ascent(float size) const override { return size; }
};

TEST_F(TextTest, AnInstalledFontReplacesTheApproximationEverywhere) {
    Text& text = MakeText(1000, 200, "héllo");  // five code points in six bytes
    EXPECT_FLOAT_EQ(text.preferredWidth(), 5 * 0.55f * 20);
    const WideMetrics wide;
    // The installed pointer refers to a local, so it must be taken out before the test ends. Keep
    // to EXPECT until then: a failing ASSERT would return early and leave it dangling.
    FontMetrics::Install(&wide);
    // Measured anew although the text did not change: 5 code points x 20 = 100.
    EXPECT_FLOAT_EQ(text.preferredWidth(), 100);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 40);
    FontMetrics::Install(nullptr);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 5 * 0.55f * 20);
}

}  // namespace
}  // namespace engine
