// The level's hints in the booted game: the start hint from the level's load until the player's first
// touch, on the first level and on the levels after it, and no hint once the race is over.
#include "game/race/tutorial_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../support/game_world.h"
#include "engine/core/find_objects.h"
#include "engine/core/ref.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_classes_references.h"
#include "game/core/initializable.h"
#include "game/core/level_initializable_check.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/ui/menu_manager.h"

namespace {

using Vorn::Managers::Events::EventManager;
using Vorn::Managers::Events::EventRunner;

class TutorialControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventManager::SetRaiseObserver([this](EventTypes type, const Vorn::Managers::Events::EventArgs*) {
            if (type != EventTypes::PlayerSpeed) raised.push_back(type);
        });
        world.Boot();
        world.RunSeconds(1.5);
        ASSERT_TRUE(GameClassesReferences::Instance) << "no level was loaded";
    }
    void TearDown() override { EventManager::SetRaiseObserver({}); }

    static TutorialController& Hints() { return *engine::FindObjectOfType<TutorialController>(); }
    static bool StartHintShown() { return Hints().SwerveTutorial->activeSelf(); }
    // The player's first press, on the steering joystick that covers the screen.
    void FirstTouch() {
        const auto& joystick =
            Vorn::Managers::MainManager::Instance()->MenuManager()->SteeringJoystick.Checked();
        const engine::ScreenRect r = engine::RectTransform::Find(joystick.gameObject())->GetScreenRect();
        input.PointerDown(engine::Vec2(r.x + r.width / 2, r.y + r.height / 2));
        world.app.RunFrames(3);
    }
    size_t Position(EventTypes type, size_t from = 0) const {
        return size_t(std::find(raised.begin() + long(from), raised.end(), type) - raised.begin());
    }

    std::vector<EventTypes> raised;
    testing_support::GameWorld world;
    engine::ScriptedInput input;
};

TEST_F(TutorialControllerTest, TheFirstLevelShowsTheStartHintUntilTheFirstTouch) {
    // The level's references still initialise first; the hint comes up all the same.
    auto* check = engine::FindObjectOfType<LevelInitializableCheck>();
    ASSERT_NE(check, nullptr);
    const auto initializables = check->gameObject().GetComponentsInChildren<IInitializable>();
    ASSERT_FALSE(initializables.empty());
    EXPECT_NE(dynamic_cast<GameClassesReferences*>(initializables.front()), nullptr);

    EXPECT_TRUE(StartHintShown());
    EXPECT_FALSE(Hints().NosTutorial->activeSelf());
    EXPECT_LT(Position(EventTypes::LevelLoaded), Position(EventTypes::StartTutorialOpen));
    EXPECT_EQ(Position(EventTypes::LevelStart), raised.size()) << "the race waits for the first touch";

    FirstTouch();
    ASSERT_LT(Position(EventTypes::StartTutorialOpen), Position(EventTypes::LevelStart));
    EXPECT_FALSE(StartHintShown());
}

TEST_F(TutorialControllerTest, TheNextLevelShowsItAgainAndNoHintOutlivesARace) {
    FirstTouch();
    ASSERT_FALSE(StartHintShown());
    // The NOS hint comes at its point; the finish takes it away, tapped or not.
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::NosTutorialOpen, nullptr);
    ASSERT_TRUE(Hints().NosTutorial->activeSelf());
    GameClassesReferences::Instance->PlayerComponentInfos->PlayerDriverInfo->SetPlacement(1, "");
    EventRunner::LevelSuccess();
    EXPECT_FALSE(Hints().NosTutorial->activeSelf());
    EXPECT_FALSE(StartHintShown());

    const engine::Ref<TutorialController> first = &Hints();
    const size_t finished = raised.size();
    EventRunner::LevelFinish();
    world.RunSeconds(2.0);
    ASSERT_FALSE(first) << "the level has been left";
    ASSERT_NE(engine::FindObjectOfType<TutorialController>(), nullptr) << "the next level has loaded";
    EXPECT_TRUE(StartHintShown());
    EXPECT_LT(Position(EventTypes::LevelLoaded, finished), Position(EventTypes::StartTutorialOpen, finished));
}

}  // namespace
