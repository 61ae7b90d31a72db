// The mouse as SDL reports it through a window, handed to the engine as the window platform hands it:
// a press starts the race in the frame it arrives, a drag moves the floating joystick's value as the
// scripted input's drag does, and the release lets go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "../../support/game_world.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_input.h"
#include "game/core/game_classes_references.h"
#include "game/core/game_manager.h"
#include "game/core/main_manager.h"
#include "game/ui/menu_manager.h"

namespace {

class MouseRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Boot();
        world.RunSeconds(1.5);
        ASSERT_TRUE(GameClassesReferences::Instance) << "no level was loaded";
        input.SetScreen(engine::Screen::width(), engine::Screen::height(), 1.0f);
    }

    // A mouse event at window units from the top-left, as SDL gives them.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = 0;
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.which = 0;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        input.Handle(event);
    }
    static engine::FloatingJoystick& Steering() {
        return Vorn::Managers::MainManager::Instance()->MenuManager()->SteeringJoystick.Checked();
    }
    static bool Started() { return Vorn::Managers::MainManager::Instance()->GameManager()->startGame; }

    testing_support::GameWorld world;
    engine::SdlInput input;
};

TEST_F(MouseRaceTest, APressStartsTheRaceInItsFrameAndADragSteers) {
    const int x = engine::Screen::width() / 2;
    const int y = engine::Screen::height() * 3 / 4;  // low on the screen, where the thumb is
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    world.app.RunFrame();
    EXPECT_TRUE(engine::Input::GetHold()) << "the press is seen in the frame it arrives";
    EXPECT_TRUE(Started());

    Mouse(SDL_MOUSEMOTION, x + 200, y);
    world.app.RunFrame();
    world.app.RunFrame();
    EXPECT_GT(Steering().Horizontal(), 0.5f) << "a drag to the right steers right";
    Mouse(SDL_MOUSEMOTION, x - 200, y);
    world.app.RunFrame();
    world.app.RunFrame();
    EXPECT_LT(Steering().Horizontal(), -0.5f);

    Mouse(SDL_MOUSEBUTTONUP, x - 200, y);
    world.app.RunFrame();
    world.app.RunFrame();
    EXPECT_FALSE(engine::Input::GetHold());
    EXPECT_EQ(Steering().Horizontal(), 0.0f) << "let go, the joystick is back at rest";
}

}  // namespace
