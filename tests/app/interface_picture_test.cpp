// The interface as a player sees it, on pictures of the real game: a button drawn where it is laid
// out with its caption inside it, the coin amount following the stored coins, a faded panel leaving
// the picture alone, and buttons kept inside the safe area in portrait and landscape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/find_objects.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/currency/currency_ui.h"
#include "game/services/pref_keys.h"
#include "game/ui/debug_overlay.h"
#include "game/ui/game_panel.h"
#include "game/ui/garage_panel.h"
#include "game/ui/placement_panel.h"
#include "game/ui/looney_toons_script.h"
#include "scene_picture.h"
#include "vellox_process.h"

namespace {

using app_test::Bytes;
using app_test::Distance;
using app_test::GamePictureRun;
using app_test::Picture;
using engine::ScreenRect;
using engine::Vec3;

// The map's controls have opened by then.
constexpr int kMapFrame = 400;
// Pictures that are compared with each other are all taken at this frame, so the race has come
// equally far in each.
constexpr int kRaceFrame = 150;

class InterfacePictures : public app_test::CliTest {
protected:
    // Makes the data folder on each call, which does nothing if it is already there, so a test can
    // ask for a path before any run has written to the folder.
    std::filesystem::path File(const std::string& name) const {
        std::filesystem::create_directories(dataDir);
        return dataDir / name;
    }
};

// Returns the first button with exactly this name that is active along with its parents, or null
// if there is none. A hidden button of the same name is passed over.
engine::Button* FindButton(const std::string& name) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (button->gameObject().name() == name && button->gameObject().activeInHierarchy()) return button;
    }
    return nullptr;
}

// A screen rectangle (y up from the bottom) as pixel bounds of a picture (y down from the top).
struct PixelBox {
    int left, top, right, bottom;  // right and bottom exclusive
    // Slack widens the box on all four sides. With left 10, right 20 and slack 2, x from 8 to 21
    // is inside.
    bool Contains(int x, int y, int slack = 0) const {
        return x >= left - slack && x < right + slack && y >= top - slack && y < bottom + slack;
    }
};
// Flips the y axis: in a picture 960 high, a rectangle at y 100 with height 50 gets top 810 and
// bottom 860. Each edge is rounded by itself rather than the size, so two rectangles that share an
// edge still share it in pixels.
PixelBox Box(const ScreenRect& r, int pictureHeight) {
    return {int(std::lround(r.x)), int(std::lround(pictureHeight - (r.y + r.height))), int(std::lround(r.x + r.width)),
            int(std::lround(pictureHeight - r.y))};
}

// All three channels must be bright, so the blended edges of a stroke may not count as white.
bool IsWhite(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

TEST_F(InterfacePictures, ThePlayButtonIsDrawnWhereItIsLaidOutWithItsCaptionInside) {
    GamePictureRun run(540, 960, 3, GamePictureRun::Start{0, "ChapterMapScene", {}, {}});
    const Picture picture = run.Shoot(kMapFrame, File("map.png"));
    ASSERT_TRUE(picture.valid());
    // The search looks at the live scene, so it has to come after the shot has brought the game to
    // the map frame.
    engine::Button* play = FindButton("PlayButton");
    ASSERT_NE(play, nullptr) << "the map shows its Play button";
    const PixelBox button = Box(engine::RectTransform::Of(play->gameObject()).GetScreenRect(), picture.height);
    const auto* background = play->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(background, nullptr);
    const Vec3 expected = Bytes(background->EffectiveColor());

    // Near the ends of the button, away from its caption, it is its own colour.
    const int midY = (button.top + button.bottom) / 2;
    // The right edge is exclusive, hence 13 rather than 12. For a button from 100 to 200 the
    // samples are at 112 and 187, each 12 pixels from the outermost column on its side.
    for (int x : {button.left + 12, button.right - 13}) {
        EXPECT_LT(Distance(picture.Mean(x, midY, 3), expected), 12.0f) << x << "," << midY;
    }
    // Just outside it, it is not.
    EXPECT_GT(Distance(picture.Mean(button.left - 8, midY, 2), expected), 40.0f);

    // The caption's strokes lie inside the line the layout measured and nowhere else on the button.
    const engine::Text* caption = play->gameObject().FindChild("Caption")->GetComponent<engine::Text>();
    ASSERT_NE(caption, nullptr);
    const engine::RectTransform& captionRect = engine::RectTransform::Of(caption->gameObject());
    const ScreenRect screen = captionRect.GetScreenRect();
    const engine::Rect local = captionRect.rect();
    // Layout units to picture pixels, taken from the width and used for both axes, so it relies on
    // the interface being scaled evenly. A rectangle 400 units wide drawn 200 pixels wide gives
    // 0.5.
    const float scale = screen.width / local.width;
    const engine::TextLine& line = caption->layout().lines.at(0);
    // The line is measured in the caption's local space, so the local origin is subtracted before
    // scaling. With y pointing up, the line's top less its height is its lower edge, which is what
    // a screen rectangle starts from.
    const ScreenRect lineOnScreen{screen.x + (line.x - local.x) * scale,
                                  screen.y + (line.top - line.height - local.y) * scale, line.width * scale,
                                  line.height * scale};
    const PixelBox lineBox = Box(lineOnScreen, picture.height);
    int inside = 0, outside = 0;
    for (int y = button.top; y < button.bottom; ++y) {
        for (int x = button.left; x < button.right; ++x) {
            // This count works only while the button's own colour is not white; otherwise the
            // background would be counted as caption outside the line.
            if (!IsWhite(picture.At(x, y))) continue;
            (lineBox.Contains(x, y, 2) ? inside : outside)++;
        }
    }
    // Without this lower bound a caption that was not drawn at all would pass the check for stray
    // pixels.
    EXPECT_GT(inside, 200) << "the caption is drawn";
    EXPECT_EQ(outside, 0) << "caption pixels outside its line";
}

TEST_F(InterfacePictures, TheCoinAmountDrawnFollowsTheStoredCoins) {
    // Each call plays a fresh run that differs from the other only in the stored coins, so a
    // difference between the pictures comes from the amount. The box is handed back through the
    // reference.
    auto shoot = [&](int coins, const std::string& name, PixelBox& amountBox) {
        GamePictureRun run(540, 960, 5,
                           GamePictureRun::Start{0, {}, [coins](engine::PreferenceStore& store) {
                                                     store.SetInt(Vellox::PrefKeys::CurrencyKey(0), coins);
                                                 }, {}});
        Picture picture = run.Shoot(kRaceFrame, File(name));
        auto displays = engine::FindObjectsOfType<Vorn::Managers::Menu::CurrencyUI>();
        EXPECT_FALSE(displays.empty());
        const engine::Text* amount = nullptr;
        // There may be several currency displays; the one whose text equals the stored coins is
        // the one measured. If more than one matches, the last is kept.
        for (auto* display : displays) {
            const engine::Text& text = display->currencyAmountText.Checked();
            if (text.text() == std::to_string(coins)) amount = &text;
        }
        // An expectation rather than an assertion, because a fatal assertion can only be used in a
        // function returning void and this lambda returns a picture. That is why the pointer is
        // tested again below.
        EXPECT_NE(amount, nullptr) << "a display shows " << coins;
        if (amount) amountBox = Box(engine::RectTransform::Of(amount->gameObject()).GetScreenRect(), picture.height);
        return picture;
    };
    PixelBox box{}, wider{};
    const Picture few = shoot(7, "few.png", box);
    const Picture many = shoot(48210, "many.png", wider);
    ASSERT_TRUE(few.valid() && many.valid());
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < few.height; ++y) {
        for (int x = 0; x < few.width; ++x) {
            const unsigned char* a = few.At(x, y);
            const unsigned char* b = many.At(x, y);
            // Adds up the differences of the three channels and lets small ones pass: 4 in each
            // channel makes 12 and is ignored, 13 in total counts as a change.
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12) continue;
            // The rectangle comes from the run with the five-digit amount, with two pixels of
            // slack for the soft edges of the type.
            if (wider.Contains(x, y, 2)) {
                ++changedInside;
            } else {
                ++changedOutside;
                ADD_FAILURE() << "changed at " << x << "," << y;
                // Leaves at the sixth stray pixel, so that a wholly different picture does not
                // print a failure for each pixel. The test has already failed by then.
                if (changedOutside > 5) return;
            }
        }
    }
    EXPECT_GT(changedInside, 150) << "the amount's pixels change with the coins";
    EXPECT_EQ(changedOutside, 0) << "nothing but the amount changes";
}

TEST_F(InterfacePictures, APanelFadedOutLeavesThePictureUntouched) {
    // The three runs start alike and differ only in what the callback sets, which makes their
    // pictures comparable pixel by pixel.
    auto shoot = [&](bool fadePanel, bool drawInterface, const std::string& name, PixelBox& levelBox) {
        GamePictureRun run(540, 960, 9);
        Vorn::Managers::Menu::GamePanel* panel = nullptr;
        // The callback is handed to the shot so that its changes apply to the picture being taken.
        // It also stores the panel for the measuring that follows.
        Picture picture = run.Shoot(kRaceFrame, File(name), [&] {
            panel = engine::FindObjectOfType<Vorn::Managers::Menu::GamePanel>();
            if (panel && fadePanel) panel->canvasGroup.Checked().SetAlpha(0.0f);
            // With the interface switched off the picture holds the 3D scene alone, the reference
            // for the other two.
            run.window().renderer()->SetInterfaceDrawn(drawInterface);
        });
        EXPECT_NE(panel, nullptr);
        if (panel) {
            levelBox = Box(engine::RectTransform::Of(panel->levelText.Checked().gameObject()).GetScreenRect(),
                           picture.height);
        }
        return picture;
    };
    // Only the box from the shown run is used. The other two calls need somewhere to write theirs.
    PixelBox box{}, ignored{};
    const Picture shown = shoot(false, true, "shown.png", box);
    const Picture faded = shoot(true, true, "faded.png", ignored);
    const Picture bare = shoot(false, false, "bare.png", ignored);
    ASSERT_TRUE(shown.valid() && faded.valid() && bare.valid());
    int differsFromBare = 0, shownDiffers = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            auto differ = [&](const Picture& a, const Picture& b) {
                const unsigned char* p = a.At(x, y);
                const unsigned char* q = b.At(x, y);
                return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 6;
            };
            // The comparison yields true or false, which adds one or nothing to the count.
            differsFromBare += differ(faded, bare);
            shownDiffers += differ(shown, bare);
        }
    }
    // Shows that the label really draws in this box. If it did not, the faded and bare pictures
    // would agree whatever the fading did.
    EXPECT_GT(shownDiffers, 200) << "shown, the panel's level label covers the picture";
    EXPECT_EQ(differsFromBare, 0) << "faded out, the panel leaves the 3D picture as it is";
}

TEST_F(InterfacePictures, TheIrisAtHalfWidthShowsTheRaceInsideItsCircleAndBlackOutside) {
    GamePictureRun run(540, 960, 6);
    engine::ScreenRect hole{};
    const Picture picture = run.Shoot(kRaceFrame, File("iris.png"), [&] {
        // The argument lets the search find inactive objects too; the transition's shape is
        // switched on by hand below.
        auto* iris = engine::FindObjectOfType<LooneyToonsScript>(true);
        auto* panel = engine::FindObjectOfType<Vorn::Managers::Menu::GamePanel>();
        // An assertion here leaves only the lambda, not the test. The hole then keeps its zero
        // size and the radius check after the shot fails.
        ASSERT_TRUE(iris && panel);
        // The transition over the race, half as wide as the reference screen.
        engine::GameObject& shape = iris->looneyToonsTransition.Checked().gameObject();
        shape.transform().SetParent(&panel->transform(), false);
        shape.SetActive(true);
        engine::RectTransform& rect = iris->looneyToonsTransition.Checked();
        // Both anchors at the middle of the parent make the size independent of the parent's, and
        // the zero offset keeps the shape centred.
        rect.SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
        rect.SetAnchoredPosition(engine::Vec2(0.0f));
        rect.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 540.0f);
        // Measured after the parent, anchors and size are set, since each of them affects the
        // rectangle on the screen.
        hole = rect.GetScreenRect();
    });
    ASSERT_TRUE(picture.valid());
    const float radius = hole.width * 0.5f;
    EXPECT_NEAR(radius, 540.0f / 4.0f, 2.0f) << "half the reference width is a quarter of the picture";
    // The hole is measured with y up and the picture is read with y down, so the centre's height
    // is taken from the top.
    const int cx = int(hole.x + radius), cy = picture.height - int(hole.y + hole.height * 0.5f);
    // Outside the circle: black, to the corners.
    for (auto [x, y] : {std::pair{5, 5}, {picture.width - 6, picture.height - 6}, {cx, cy - int(radius) - 12},
                        {cx + int(radius) + 12, cy}, {cx - int(radius) - 12, cy}}) {
        // The sum of the three channels must stay under 3 out of 765. The points are two opposite
        // corners and three spots 12 pixels beyond the rim: above, right and left.
        EXPECT_LT(picture.Mean(x, y, 2).x + picture.Mean(x, y, 2).y + picture.Mean(x, y, 2).z, 3.0f) << x << "," << y;
    }
    // Inside it, the race goes on: the road and whatever is on it, nowhere black.
    int dark = 0, seen = 0;
    // Samples every ninth pixel in a square reaching 0.8 of the radius. With a radius of 135 that
    // is -108 to 108, or 25 steps each way.
    for (int dy = -int(radius * 0.8f); dy <= int(radius * 0.8f); dy += 9) {
        for (int dx = -int(radius * 0.8f); dx <= int(radius * 0.8f); dx += 9) {
            // 0.64 is 0.8 squared, so this drops the corners of the square and keeps the samples
            // well clear of the rim. About 440 of the 625 points remain.
            if (dx * dx + dy * dy > radius * radius * 0.64f) continue;
            const Vec3 c = picture.Mean(cx + dx, cy + dy, 0);
            ++seen;
            if (c.x + c.y + c.z < 15.0f) ++dark;
        }
    }
    EXPECT_GT(seen, 100);
    // Fewer than one sample in twenty may be dark, which leaves room for shadows or dark objects:
    // with 440 samples, at most 21.
    EXPECT_LT(dark, seen / 20) << "the scene shows through the hole";
}

TEST_F(InterfacePictures, TheDebugOverlayReadsOverTheRaceWhenShownAndLeavesItWhenHidden) {
    // Both runs start alike, so the overlay is the only thing that sets the two pictures apart.
    auto shoot = [&](bool shown, const std::string& name) {
        GamePictureRun run(540, 960, 8);
        // The assertion inside is allowed because this inner lambda returns nothing. The outer one
        // returns the picture and could not hold it.
        return run.Shoot(kRaceFrame, File(name), [shown] {
            auto* overlay = engine::FindObjectOfType<Vorn::Utility::Debugger::DebugOverlay>(true);
            ASSERT_NE(overlay, nullptr);
            overlay->SetShown(shown);
        });
    };
    const Picture shown = shoot(true, "shown.png");
    const Picture hidden = shoot(false, "hidden.png");
    ASSERT_TRUE(shown.valid() && hidden.valid());
    // The corner of its lines: a dark backing with white type on it, where the race showed before.
    int white = 0, dark = 0, changed = 0, seen = 0;
    // A fixed patch near the top left corner, 258 by 128 pixels or 33024 in all, so the checks
    // against half of it need more than 16512.
    for (int y = 12; y < 140; ++y) {
        for (int x = 12; x < 270; ++x) {
            const unsigned char* p = shown.At(x, y);
            const unsigned char* q = hidden.At(x, y);
            ++seen;
            white += IsWhite(p);
            // Counts a pixel whose brightness has fallen below half: where the race had a sum of
            // 300, the overlay must give less than 150. A pixel that was already black can't
            // count.
            dark += (p[0] + p[1] + p[2]) * 2 < q[0] + q[1] + q[2];
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
        }
    }
    EXPECT_GT(white, 300) << "its lines are drawn";
    EXPECT_GT(dark, seen / 2) << "on a backing that darkens the race behind it";
    EXPECT_GT(changed, seen / 2);
}

TEST_F(InterfacePictures, TheResultsTableReadsOnAPhoneWithEveryRowInsideItsPanel) {
    GamePictureRun run(540, 960, 1);
    // Find the finish without drawing, then draw the table a second after it opens.
    run.window().RequestPicture(100000, File("unused.png"));
    PlacementPanel* table = nullptr;
    // The table learns the player's time at the finish.
    for (int frame = 0; frame < 8000 && !(table && table->PlayerTime > 0); ++frame) {
        // One frame at a time, so that the loop stops at the first frame on which the table has
        // the player's time.
        run.app().RunFrames(1);
        // Inactive objects are included because the table may not be open during the race. Once
        // found, the pointer is kept and not searched for again.
        if (!table) table = engine::FindObjectOfType<PlacementPanel>(true);
    }
    ASSERT_TRUE(table && table->PlayerTime > 0) << "the race finishes";
    // Opened at once (the built-in driver moves on before a player would), drawn once it has faded in.
    table->PlacementUIOpen(nullptr);
    // The shot takes an absolute frame number. The length of the race isn't known beforehand, so
    // the target is counted from the current frame.
    const Picture picture = run.Shoot(engine::Time::frameCount() + 40, File("table.png"));
    // The fade must have ended by the time of the picture, or the table would be judged half
    // transparent.
    EXPECT_EQ(table->canvasGroup.Checked().alpha(), 1.0f);
    ASSERT_TRUE(picture.valid());
    int rows = 0;
    for (const auto& row : table->PlacementRankPanels) {
        // Empty entries and rows that are switched off are skipped and not counted; the count
        // after the loop makes sure that enough rows were really checked.
        if (!row || !row->gameObject().activeInHierarchy()) continue;
        for (engine::Text* text : row->gameObject().GetComponentsInChildren<engine::Text>()) {
            if (text->text().empty()) continue;
            // Font size is in layout units; screen height over layout height turns it into pixels.
            // Size 28 in a rectangle 60 units high and drawn 30 pixels high gives 14, which just
            // passes.
            const ScreenRect r = engine::RectTransform::Of(text->gameObject()).GetScreenRect();
            // At least 14 pixels of type, the whole line inside its own rectangle and on the screen.
            EXPECT_GE(float(text->fontSize()) * r.height / engine::RectTransform::Of(text->gameObject()).rect().height,
                      14.0f)
                << text->text();
            // Both widths are in layout units, so no scaling is needed here. The extra half unit
            // absorbs rounding.
            EXPECT_LE(text->preferredWidth(), engine::RectTransform::Of(text->gameObject()).rect().width + 0.5f)
                << "\"" << text->text() << "\" does not fit its row";
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.x + r.width, float(picture.width));
        }
        ++rows;
    }
    EXPECT_GE(rows, 3) << "the table shows its rows";
}

TEST_F(InterfacePictures, TheGarageShowsEveryRowOnTheScreenWithTypeThatReads) {
    GamePictureRun run(540, 960, 2, GamePictureRun::Start{0, "ChapterMapScene", {}, {}});
    run.window().RequestPicture(100000, File("unused.png"));
    // Brings the map to the frame where its controls are open; the picture requested above lies
    // too far ahead to be taken on the way.
    run.app().RunFrames(kMapFrame);
    engine::Button* garage = FindButton("GarageButton");
    ASSERT_NE(garage, nullptr) << "the map shows its Garage button";
    // Runs the button's listeners directly, without a press on the screen, so this test says
    // nothing about whether a finger would reach the button.
    garage->onClick.Invoke();
    const Picture picture = run.Shoot(engine::Time::frameCount() + 40, File("garage.png"));
    ASSERT_TRUE(picture.valid());
    // Unlike the search for the results table, this one doesn't ask for inactive objects, so
    // finding the panel shows that the click opened it.
    auto* panel = engine::FindObjectOfType<Vorn::Managers::Menu::GaragePanel>();
    ASSERT_NE(panel, nullptr) << "the garage is open";
    // With no rows the loop below would check nothing and pass.
    ASSERT_FALSE(panel->rows.empty());
    for (const auto& row : panel->rows) {
        ASSERT_TRUE(row);
        // The name and the state are measured separately, each against its own rectangle, and
        // every row must exist.
        for (const engine::Ref<engine::Text>& part : {row->Name, row->State}) {
            const engine::Text& text = part.Checked();
            const engine::RectTransform& rect = engine::RectTransform::Of(text.gameObject());
            const ScreenRect r = rect.GetScreenRect();
            EXPECT_GE(float(text.fontSize()) * r.height / rect.rect().height, 14.0f) << text.text();
            EXPECT_LE(text.preferredWidth(), rect.rect().width + 0.5f) << "\"" << text.text() << "\" does not fit";
            EXPECT_GE(r.x, 0.0f) << text.text();
            EXPECT_GE(r.y, 0.0f) << text.text();
            EXPECT_LE(r.x + r.width, float(picture.width)) << text.text();
            EXPECT_LE(r.y + r.height, float(picture.height)) << text.text();
        }
    }
}

// One screen shape with its safe area, in pixels with y up from the bottom. The label names both
// the test and its picture file, so it must be unique and made of characters allowed in a test
// name.
struct SafeAreaCase {
    const char* label;
    int width, height;
    ScreenRect safeArea;
};

class SafeAreaPictures : public InterfacePictures, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaPictures, ButtonsStayInsideTheSafeAreaAndAreDrawnThere) {
    const SafeAreaCase& c = GetParam();
    // The safe area is given at the start, so the map is laid out within it from its first frame.
    GamePictureRun run(c.width, c.height, 4, GamePictureRun::Start{0, "ChapterMapScene", {}, c.safeArea});
    const Picture picture = run.Shoot(kMapFrame, File(std::string(c.label) + ".png"));
    ASSERT_TRUE(picture.valid());
    int buttons = 0;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (!button->gameObject().activeInHierarchy()) continue;
        const ScreenRect r = engine::RectTransform::Of(button->gameObject()).GetScreenRect();
        // A button without area covers no pixel, so it is neither checked nor counted.
        if (r.width <= 0 || r.height <= 0) continue;
        ++buttons;
        const std::string name = button->gameObject().name();
        // The half pixel on each side allows for rounding in the layout.
        EXPECT_GE(r.x, c.safeArea.x - 0.5f) << name;
        EXPECT_GE(r.y, c.safeArea.y - 0.5f) << name;
        EXPECT_LE(r.x + r.width, c.safeArea.x + c.safeArea.width + 0.5f) << name;
        EXPECT_LE(r.y + r.height, c.safeArea.y + c.safeArea.height + 0.5f) << name;
    }
    EXPECT_GE(buttons, 2) << "the map shows its Play and settings buttons";
    // And the Play button is drawn where it stands.
    engine::Button* play = FindButton("PlayButton");
    ASSERT_NE(play, nullptr);
    const PixelBox box = Box(engine::RectTransform::Of(play->gameObject()).GetScreenRect(), picture.height);
    const Vec3 colour = Bytes(play->gameObject().GetComponent<engine::Image>()->EffectiveColor());
    // The sample lies 10 pixels in from the left edge at half height, clear of the caption. It
    // shows that the drawing follows the layout into the safe area, which the rectangles alone
    // can't prove.
    EXPECT_LT(Distance(picture.Mean(box.left + 10, (box.top + box.bottom) / 2, 2), colour), 12.0f);
}

// The margins differ by side, so swapped edges show up. Portrait leaves 20 pixels left and right,
// 60 below and 80 above (960 - 60 - 820); landscape leaves 80 left and right and 20 above and
// below.
INSTANTIATE_TEST_SUITE_P(
    Orientations, SafeAreaPictures,
    ::testing::Values(SafeAreaCase{"Portrait", 540, 960, ScreenRect{20, 60, 500, 820}},
                      SafeAreaCase{"Landscape", 960, 540, ScreenRect{80, 20, 800, 500}}),
    [](const ::testing::TestParamInfo<SafeAreaCase>& info) { return std::string(info.param.label); });

}  // namespace
