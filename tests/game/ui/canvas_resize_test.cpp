// The menu canvas lays itself out again when the screen changes size, as a window resize changes it: the
// settings button stays in the top-right corner of whatever screen there is.
#include <gtest/gtest.h>

#include "../../support/game_world.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_manager.h"
#include "game/ui/game_panel.h"
#include "game/ui/menu_manager.h"

namespace {

TEST(CanvasResizeTest, TheInterfaceFollowsEveryScreenSize) {
    testing_support::GameWorld world;
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    world.Boot();
    world.RunSeconds(1.5);
    engine::GameObject& settings =
        Vorn::Managers::MainManager::Instance()->MenuManager()->gamePanel->settingsButton.Checked();
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{540, 960}, Size{1280, 720}, Size{1440, 2560}, Size{width, height}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Screen::SetSize(size.width, size.height);
        world.app.RunFrame();
        const engine::ScreenRect rect = engine::RectTransform::Of(settings).GetScreenRect();
        EXPECT_GT(rect.width, 0.0f);
        EXPECT_LE(rect.x + rect.width, float(size.width) + 0.5f);
        EXPECT_LE(rect.y + rect.height, float(size.height) + 0.5f);
        EXPECT_GT(rect.x + rect.width, float(size.width) * 0.8f) << "at the right edge";
        EXPECT_GT(rect.y + rect.height, float(size.height) * 0.8f) << "at the top";
    }
}

}  // namespace
