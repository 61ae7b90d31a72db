// The menu canvas on a tall phone with a notch: everything the player touches is big enough for a
// finger and lies inside the safe area, whichever panel is up.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_manager.h"
#include "game/ui/game_panel.h"
#include "game/ui/loading_panel.h"
#include "game/ui/menu_manager.h"
#include "game/ui/settings_panel.h"
#include "game/ui/tutorial_panel.h"
#include "game/ui/vorn_toggle.h"
#include "support/game_world.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;
constexpr float kDpi = 420.0f;
// The height runs upwards from the bottom edge. The area spans 63 to 63 + 2217 = 2280, which
// leaves 63 pixels below and 2400 - 2280 = 120 above.
const engine::ScreenRect kSafe{0.0f, 63.0f, 1080.0f, 2217.0f};  // a gesture bar below, a notch above

// Set before the game boots, so that the safe-area regions fit to this screen.
struct PhoneScreen {
    PhoneScreen() {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Screen::SetDpi(kDpi);
        engine::Screen::SetSafeArea(kSafe);
    }
    // The screen is global state, so a plain 1080 by 1920 screen at 160 dpi without a safe area is
    // put back for the tests that follow.
    ~PhoneScreen() {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetDpi(160.0f);
        engine::Screen::ClearSafeArea();
    }
};

class PhoneLayoutTest : public ::testing::Test {
protected:
    PhoneLayoutTest() {
        world.Boot();
        // Lets the booted game settle before any panel is opened.
        world.RunSeconds(1.5);
    }
    // Must stay declared before `world`. Members are constructed in this order and destroyed in
    // reverse, so the phone's screen is there before the world is built and until it is gone.
    PhoneScreen phone;
    testing_support::GameWorld world;
};

// Checks one control in screen pixels. The least size is 48 units at 160 dpi, here 48 * 420 / 160
// = 126 pixels each way. The far edges are sums of floats, so they get 0.01 of slack, while the
// near edges are compared directly.
void ExpectFingerSized(const engine::GameObject& object) {
    const engine::ScreenRect r = engine::RectTransform::Find(object)->GetScreenRect();
    const float minimum = 48.0f * kDpi / 160.0f;
    EXPECT_GE(r.width, minimum) << object.name();
    EXPECT_GE(r.height, minimum) << object.name();
    EXPECT_GE(r.x, kSafe.x) << object.name();
    EXPECT_GE(r.y, kSafe.y) << object.name();
    EXPECT_LE(r.x + r.width, kSafe.x + kSafe.width + 0.01f) << object.name();
    EXPECT_LE(r.y + r.height, kSafe.y + kSafe.height + 0.01f) << object.name();
}

TEST_F(PhoneLayoutTest, EveryButtonAndSwitchIsFingerSizedAndInsideTheSafeArea) {
    Vorn::Managers::MenuManager& menu = *Vorn::Managers::MainManager::Instance()->MenuManager();
    const Vorn::Managers::Menu::PanelManager* panels[] = {menu.GamePanel(), menu.FailPanel(), menu.SuccessPanel(),
                                                          menu.settingsPanel.Get()};
    int checked = 0;
    for (const auto* panel : panels) {
        // Appear changes the panel, but the array holds pointers to const, hence the cast.
        const_cast<Vorn::Managers::Menu::PanelManager*>(panel)->Appear(nullptr);
        // The rectangles are measured after the fade, once the panel has come to rest.
        world.RunSeconds(0.5);
        for (engine::Button* button : panel->gameObject().GetComponentsInChildren<engine::Button>()) {
            ExpectFingerSized(button->gameObject());
            ++checked;
        }
        for (VornToggle* toggle : panel->gameObject().GetComponentsInChildren<VornToggle>()) {
            ExpectFingerSized(toggle->gameObject());
            ++checked;
        }
    }
    // The total of 10 keeps the test from passing on empty loops: a control that is no longer
    // found, or a new one, changes the count and has to be accounted for here.
    EXPECT_EQ(checked, 1 + 1 + 1 + 4 + 3) << "settings; restart; next; close, restart, privacy, rating; switches";
}

}  // namespace
