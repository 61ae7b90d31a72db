// The race's screens in the booted game on a tall phone with a notch, a common phone and a desktop
// window: the results table and the race display stay inside the safe area, keep clear of what the
// menu canvas shows beside them, and never take a touch.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "booted_menu.h"
#include "engine/core/find_objects.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/ui/game_panel.h"
#include "game/ui/placement_panel.h"
#include "game/ui/player_race_info_ui.h"
#include "game/ui/result_panels.h"

namespace {

using engine::ScreenRect;

// Width, height and the safe rectangle are in pixels of the same screen.
struct Phone {
    const char* name;
    int width, height;
    float dpi;
    ScreenRect safe;
};

// The notched phone loses 63 pixels at the low end of y and 120 at the other, since 63 + 2217 =
// 2280 of 2400. On the other two the safe area is the whole screen, so there the checks come down
// to staying on the screen.
const Phone kPhones[] = {
    {"TallWithNotch", 1080, 2400, 420.0f, ScreenRect{0.0f, 63.0f, 1080.0f, 2217.0f}},
    {"Common", 1080, 1920, 400.0f, ScreenRect{0.0f, 0.0f, 1080.0f, 1920.0f}},
    {"DesktopWindow", 1280, 720, 96.0f, ScreenRect{0.0f, 0.0f, 1280.0f, 720.0f}},
};

// Set before the game boots, so that the safe-area regions fit to this screen.
struct ScreenSetting {
    explicit ScreenSetting(const Phone& phone) {
        engine::Screen::SetSize(phone.width, phone.height);
        engine::Screen::SetDpi(phone.dpi);
        engine::Screen::SetSafeArea(phone.safe);
    }
    // The screen's settings are static and outlive the test, so they are put back to a plain
    // portrait screen. Otherwise the next test in the same process would boot with this phone's
    // size and notch.
    ~ScreenSetting() {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(160.0f);
        engine::Screen::ClearSafeArea();
    }
};

// Each side may stick out by a hundredth of a pixel, so that float rounding in the layout does not
// fail a box lying exactly on the edge.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x =
// 10 and one starting at x = 10 are clear of each other.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const ScreenRect& r) {
    return fmt::format("({}, {}, {} x {})", int(r.x), int(r.y), int(r.width), int(r.height));
}

// The object must have a rect transform, as the result of Find is used without a check. For a text
// this is the whole box with its empty margins, which is why the overlap checks use Ink for texts.
ScreenRect Box(const engine::GameObject& object) {
    return engine::RectTransform::Find(object)->GetScreenRect();
}

// Where a centred line of text actually draws, in pixels.
ScreenRect Ink(const engine::Text& text) {
    const ScreenRect box = Box(text.gameObject());
    // Preferred width and font size are in canvas units, and the scale factor turns them into
    // pixels. A text 100 units wide at scale 2 draws 200 pixels, so in a 400-pixel box it starts
    // 100 pixels in. A text wider than its box gets a negative offset and sticks out on both
    // sides, which the Inside checks can then catch.
    const float scale = text.canvas()->scaleFactor();
    const float w = text.preferredWidth() * scale;
    const float h = float(text.fontSize()) * scale;
    return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

// Comes before the booted game among the bases, so the screen is set when the game boots.
struct ScreenOfTheParameter {
    // GetParam is static and googletest sets the parameter before it creates the fixture, so it
    // can be read here although the parameter interface is a later base.
    ScreenOfTheParameter() : setting(::testing::WithParamInterface<Phone>::GetParam()) {}
    ScreenSetting setting;
};

// Bases are constructed in the order written and destroyed in reverse. The screen is therefore set
// before the game boots and restored after the game is gone, and reordering the bases would boot
// the game on the wrong screen.
class RaceLayoutTest : public ScreenOfTheParameter,
                       public ui_test::BootedMenuTest,
                       public ::testing::WithParamInterface<Phone> {
protected:
    void ExpectClear(const ScreenRect& mine, const std::string& what, const ScreenRect& theirs,
                     const std::string& whose) {
        EXPECT_FALSE(Overlap(mine, theirs))
            << what << " " << Describe(mine) << " covers " << whose << " " << Describe(theirs);
    }
    void ExpectNoTouches(const engine::GameObject& root) {
        // One graphic left as a raycast target is enough to swallow a touch meant for what lies
        // beneath, so each one found is checked and named on failure.
        for (const engine::Graphic* graphic : root.GetComponentsInChildren<engine::Graphic>(true)) {
            EXPECT_FALSE(graphic->raycastTarget()) << graphic->gameObject().name();
        }
    }
    // Text that a player reads at arm's length: at least this tall in density-independent pixels (a
    // desktop screen counts a pixel as one).
    void ExpectReadable(const engine::Text& text, float minimumDp) {
        const float pixels = float(text.fontSize()) * text.canvas()->scaleFactor();
        // Density-independent pixels are pixels x 160 / dpi. At 420 dpi a minimum of 14 needs
        // 36.75 pixels and at 400 dpi 35. The window's 96 dpi is raised to 160, so there 14 pixels
        // are enough.
        EXPECT_GE(pixels * 160.0f / std::max(GetParam().dpi, 160.0f), minimumDp) << text.gameObject().name();
    }
    const ScreenRect& Safe() const { return GetParam().safe; }
};

TEST_P(RaceLayoutTest, TheResultsTableKeepsClearOfTheWinPanelAndLetsItsButtonBePressed) {
    // The cast is unchecked, so the menu's success panel has to be a WinPanel.
    auto& win = static_cast<Vorn::Managers::Menu::WinPanel&>(*Menu().SuccessPanel());
    auto* placement = Find(Menu().gameObject(), "PlacementPanel").GetComponent<PlacementPanel>();
    ASSERT_NE(placement, nullptr);
    ASSERT_EQ(placement->PlacementRankPanels.size(), 7u) << "one row per driver";
    win.Appear(nullptr);
    // The player in seventh place and six opponents fill the seven rows. The opponents' times rise
    // and stay below the player's 49.87, so the data agrees with the place.
    placement->SetPanel(7, {49.87f, true}, {{44.02f, true}, {44.5f, true}, {45.1f, true}, {47.0f, true}, {48.3f, true}, {49.05f, true}});
    placement->Appear(nullptr);
    // Gives both panels time to appear before their boxes are measured and the button is pressed.
    world.RunSeconds(0.6);

    const ScreenRect table = Box(Find(placement->gameObject(), "SafeArea/Table"));
    EXPECT_TRUE(Inside(table, Safe())) << Describe(table);
    const engine::GameObject& next = Find(win.gameObject(), "SafeArea/NextButton");
    ExpectClear(table, "the table", Box(next), "the next button");
    ExpectClear(table, "the table",
                Ink(*Find(win.gameObject(), "SafeArea/Title").GetComponent<engine::Text>()), "the title");
    ExpectClear(table, "the table", Ink(*win.levelText), "the level text");
    for (const auto& row : placement->PlacementRankPanels) {
        for (const engine::Text* text : {row->Name.Get(), row->Time.Get()}) {
            // Both widths are in canvas units, so no scale factor is needed here.
            EXPECT_LE(text->preferredWidth(), engine::RectTransform::Find(text->gameObject())->rect().width)
                << text->text() << " fits its column";
            EXPECT_TRUE(Inside(Ink(*text), table)) << text->text();
            ExpectReadable(*text, 14.0f);
        }
    }
    ExpectNoTouches(placement->gameObject());

    // Emptied so that the count below sees just the events the press itself causes.
    raised.clear();
    Press(next);
    EXPECT_EQ(Types({EventTypes::LoadSceneStart}).size(), 1u) << "the table let the press through";
}

TEST_P(RaceLayoutTest, TheRaceDisplayStaysInsideTheSafeAreaAndClearOfTheGamePanel) {
    PlayerRaceInfoUI* display = engine::FindObjectOfType<PlayerRaceInfoUI>();
    ASSERT_NE(display, nullptr) << "the level has no race display";
    const engine::Text* texts[] = {display->levelText.Get(), display->progressText.Get(),
                                   display->speedText.Get(), display->placementText.Get()};
    std::vector<ScreenRect> drawn;
    for (const engine::Text* text : texts) {
        const ScreenRect ink = Ink(*text);
        // The safe area must hold the text's whole box, while the overlap checks below use the
        // ink, since boxes may share empty margins without any reading being covered.
        EXPECT_TRUE(Inside(Box(text->gameObject()), Safe())) << text->gameObject().name() << Describe(ink);
        ExpectReadable(*text, 16.0f);
        drawn.push_back(ink);
    }
    const ScreenRect gauge = Box(display->nosProgress->gameObject());
    EXPECT_TRUE(Inside(gauge, Safe())) << Describe(gauge);
    drawn.push_back(gauge);
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a reading with itself: four texts and
        // the gauge make ten pairs.
        for (size_t j = i + 1; j < drawn.size(); ++j) ExpectClear(drawn[i], "a reading", drawn[j], "another");
    }

    Vorn::Managers::Menu::GamePanel& game = *Menu().GamePanel();
    const ScreenRect theirs[] = {Ink(*game.levelText), Ink(*game.nextLevelText), Box(*game.settingsButton),
                                 Box(game.currencyParent->gameObject())};
    for (const ScreenRect& mine : drawn) {
        for (const ScreenRect& other : theirs) ExpectClear(mine, "the race display", other, "the game panel");
    }
    ExpectNoTouches(display->gameObject());
    // The canvas with the lower sorting order is drawn first and so lies underneath.
    EXPECT_LT(display->gameObject().GetComponent<engine::Canvas>()->sortingOrder(),
              Menu().gameObject().GetComponentInParent<engine::Canvas>()->sortingOrder())
        << "the loading screen and the result panels cover the display";
}

// The generator puts the screen's name at the end of the test's name, as in "/Common". Names in
// the table must therefore be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, RaceLayoutTest, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
