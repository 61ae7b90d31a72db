/*
 * Checks the path from a safe-area text to the anchors of a UI region. The parser tests read
 * "x,y,w,h" texts into pixel rectangles, and a table of bad texts pins down the refusal messages.
 * The fixture tests then turn a rectangle into anchors, which are fractions of the screen. The
 * safe area is static Screen state, so those tests rely on UITest clearing it before and after.
 */
#include "engine/ui/safe_area.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::ExpectRectNear;
using ::testing::HasSubstr;
using testing::UITest;

TEST(SafeAreaParseTest, ReadsFourNumbers) {
    EXPECT_EQ(ParseSafeArea("0,0,1080,1920"), (ScreenRect{0, 0, 1080, 1920}));
    EXPECT_EQ(ParseSafeArea(" 0 , 88.5,1080 ,1744 "), (ScreenRect{0, 88.5f, 1080, 1744}));
    // Off the screen is the screen's business, not the parser's; the largest 32-bit value still fits.
    EXPECT_EQ(ParseSafeArea("99999,0,1,1"), (ScreenRect{99999, 0, 1, 1}));
    // As a float 2147483647 rounds to 2147483648, the same float the refused text 2147483648 would
    // give, so the parser has to check the range before it narrows the number.
    EXPECT_EQ(ParseSafeArea("0,0,2147483647,10"), (ScreenRect{0, 0, 2147483647.0f, 10}));
}

struct BadCase {
    const char* name;
    const char* text;
    const char* complaint;
};

class SafeAreaErrorTest : public ::testing::TestWithParam<BadCase> {};

// An exception of another type escapes the catch and fails the test as well. The message must hold
// both the specific complaint and the expected format.
TEST_P(SafeAreaErrorTest, RefusesWithTheReason) {
    try {
        ParseSafeArea(GetParam().text);
        FAIL() << "accepted '" << GetParam().text << "'";
    } catch (const ArgumentError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().complaint));
        EXPECT_THAT(e.what(), HasSubstr("x,y,w,h"));
    }
}

// gtest builds test names from the name field, so names must be unique and hold only letters,
// digits or underscores. Infinity counts as no number, while 1e400 counts as a number that is too
// large.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeAreaErrorTest,
    ::testing::Values(BadCase{"Empty", "", "x is missing"},
                      BadCase{"ThreeNumbers", "0,0,1080", "h is missing"},
                      BadCase{"FiveNumbers", "0,0,1080,1920,5", "more than four"},
                      BadCase{"EmptyField", "0,,1080,1920", "y is missing"},
                      BadCase{"Word", "0,0,wide,1920", "w is not a number: 'wide'"},
                      BadCase{"TrailingJunk", "0,0,1080,1920px", "h is not a number"},
                      BadCase{"Infinite", "0,0,inf,1920", "w is not a number"},
                      BadCase{"Negative", "-4,0,1080,1920", "cannot be negative"},
                      BadCase{"ZeroWidth", "0,0,0,1920", "must be above 0"},
                      BadCase{"Semicolons", "0;0;1080;1920", "x is not a number"},
                      BadCase{"WidthPast32Bits", "0,0,2147483648,10",
                              "w does not fit in 32 bits: '2147483648'"},
                      BadCase{"XPast32Bits", "4294967296,0,10,10", "x does not fit in 32 bits"},
                      BadCase{"HeightAsExponent", "0,0,10,1e10", "h does not fit in 32 bits"},
                      BadCase{"BeyondDouble", "0,1e400,10,10", "y does not fit in 32 bits"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

using SafeAreaTest = UITest;

TEST_F(SafeAreaTest, TheWholeScreenGivesTheFullAnchors) {
    const SafeAreaAnchors anchors = AnchorsForSafeArea(Screen::safeArea(), Screen::width(), Screen::height());
    EXPECT_EQ(anchors.min, Vec2(0, 0));
    EXPECT_EQ(anchors.max, Vec2(1, 1));
}

TEST_F(SafeAreaTest, ARegionFittedToTheSafeAreaCoversExactlyIt) {
    ApplySafeAreaOption("0,96,1080,1728");  // a notch at the top, a bar at the bottom
    RectTransform& region = RectTransform::Of(CreateUIChild(MakeCanvas().gameObject(), "safe"));
    region.StretchToParent();
    FitToSafeArea(region);
    // y runs upwards from the bottom edge: 96 / 1920 = 0.05 and (96 + 1728) / 1920 = 0.95.
    EXPECT_FLOAT_EQ(region.anchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(region.anchorMax().y, 0.95f);
    ExpectRectNear(region.GetScreenRect(), ScreenRect{0, 96, 1080, 1728});
    EXPECT_THROW(ApplySafeAreaOption("0,96"), ArgumentError);
    EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 96, 1080, 1728})) << "a refused option changes nothing";
}

}  // namespace
}  // namespace engine
