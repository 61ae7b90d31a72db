// The small motions where the game's content uses them: the NOS canisters turn on the spot in a race, the
// place over the finish podium sways, and the current station's pointer bobs on the chapter map.
#include <gtest/gtest.h>

#include "../../support/game_world.h"
#include "engine/core/find_objects.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_classes_references.h"
#include "game/core/game_manager.h"
#include "game/core/main_manager.h"
#include "game/events/event_runner.h"
#include "game/levels/chapter.h"
#include "game/levels/chapter_level.h"
#include "game/levels/chapters_controller.h"
#include "game/race/finish_show_room.h"
#include "game/race/nos_collectable.h"

namespace {

TEST(MotionContentTest, CanistersTurnThePodiumSignSwaysAndTheCurrentStationsPointerBobs) {
    testing_support::GameWorld world;
    engine::Prefs::SetInt("Level", 1);  // the NOS school, which has canisters
    world.Boot();
    world.RunSeconds(1.5);
    ASSERT_TRUE(GameClassesReferences::Instance);
    auto* canister = engine::FindObjectOfType<Vellox::NosCollectable>();
    ASSERT_NE(canister, nullptr);
    engine::Transform& shown = canister->original->transform();
    const engine::Quat before = shown.localRotation();
    world.RunSeconds(0.25);
    EXPECT_LT(std::abs(glm::dot(before, shown.localRotation())), 0.99f) << "the canister turns";

    // At the finish the place over the podium sways.
    Vorn::Managers::MainManager::Instance()->GameManager()->StartGame();
    Vorn::Managers::Events::EventRunner::LevelSuccess();
    world.RunSeconds(1.0);
    auto* finish = engine::FindObjectOfType<FinishShowRoom>();
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->showRoom->activeInHierarchy());
    engine::Transform& sign = finish->finishT->transform();
    const engine::Quat swaying = sign.localRotation();
    world.RunSeconds(0.3);
    EXPECT_LT(std::abs(glm::dot(swaying, sign.localRotation())), 0.9999f) << "the sign sways";

    engine::Prefs::SetInt("Level", 2);
    Vorn::Managers::MainManager::Instance()->loadType = Vorn::Managers::LoadType::MapScene;
    Vorn::Managers::Events::EventRunner::LevelFinish();
    world.RunSeconds(2.0);
    auto* map = engine::FindObjectOfType<Vorn::LevelSystem::ChaptersController>();
    ASSERT_NE(map, nullptr);
    engine::Transform& pointer = map->GetCurrentLevel()->pointer->transform();
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        world.app.RunFrame();
        low = std::min(low, pointer.localPosition().y);
        high = std::max(high, pointer.localPosition().y);
    }
    EXPECT_GT(high - low, 0.4f) << "the pointer bobs over its station";
    EXPECT_GE(low, 1.5f - 1e-4f);
}

}  // namespace
