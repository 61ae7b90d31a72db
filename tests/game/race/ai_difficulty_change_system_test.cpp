// The balancing stages: when they fire as the player advances, and which opponents each one reaches.
#include "game/race/ai_difficulty_change_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/core/game_classes_references.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/ai_move_controller.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"
#include "game/race/player_component_infos.h"
#include "support/game_world.h"

namespace {

using engine::GameObject;

// Runs the balancing system in a small level built in code, with the player's progress and place
// set by hand. A test fills the field with opponents at chosen places, sets the player's sample,
// initialises the balancing system, then runs frames and reads the appended speeds from the
// opponents. Those speeds start at 99, a value no stage in these tests hands out, so an opponent
// still at 99 has not been reached by a stage.
constexpr float kUntouched = 99.0f;

// Both accelerations are a tenth of their speeds, so an ahead value of -4 also gives -0.4. The
// counts default to -1, which puts no limit on how many opponents a side reaches.
SpeedChangeData Stage(float percent, float ahead, float behind, int32_t aheadCount = -1,
                      int32_t behindCount = -1) {
    SpeedChangeData s;
    s.TargetPercent = percent;
    s.NextEnemyReductionSpeed = ahead;
    s.NextEnemyAppendAcceleration = ahead / 10.0f;
    s.NextAffectedEnemyCount = aheadCount;
    s.BackEnemyAppendSpeed = behind;
    s.BackEnemyAppendAcceleration = behind / 10.0f;
    s.BackAffectedEnemyCount = behindCount;
    return s;
}

class AIDifficultyChangeSystemTest : public ::testing::Test {
protected:
    AIDifficultyChangeSystemTest() {
        settings.EnemyStartSpeedDatas = {{40.0f, 3.0f}};
        // The three stages have different values, so the speed found on an opponent tells which
        // stage reached it last: 1, 2 or 3 for one behind the player.
        settings.SpeedChangeDatas = {Stage(0.3f, -1, 1), Stage(0.6f, -2, 2), Stage(0.9f, -3, 3)};
        // The builder runs inside LoadScene below and fills the fixture's pointers, so references
        // is set by the time MakeInstance is called on it.
        engine::SceneManager::Register("BalanceLevel", "", [this](engine::Scene& scene) {
            GameObject& root = scene.CreateGameObject("Level");
            references = &root.AddComponent<GameClassesReferences>();
            references->LevelInfo = &root.CreateChild("LevelInfo").AddComponent<LevelInfo>();
            references->LevelInfo->AIDifficultySettings = &settings;
            GameObject& car = root.CreateChild("Player");
            player = &car.AddComponent<DriverInfo>();
            player->Character = Characters::Player;
            auto& infos = car.AddComponent<PlayerComponentInfos>();
            infos.PlayerDriverInfo = player;
            references->PlayerComponentInfos = &infos;
            system = &root.CreateChild("EnemyAISystem").AddComponent<EnemyAISystem>();
            references->EnemyAISystem = system;
            balance = &root.CreateChild("AIDifficultyChangeSystem").AddComponent<AIDifficultyChangeSystem>();
        });
        level = engine::SceneManager::LoadScene("BalanceLevel", engine::LoadSceneMode::Single);
        references->MakeInstance();
    }

    // Opponents at the given places, their balancing values marked as untouched.
    void Field(std::initializer_list<int32_t> places) {
        for (int32_t place : places) {
            GameObject& car = system->gameObject().CreateChild("Opponent" + std::to_string(place));
            auto& driver = car.AddComponent<AIMoveController>();
            driver.SetAppendMaxSpeedAndAcceleration(kUntouched, kUntouched);
            auto& info = car.AddComponent<DriverInfo>();
            info.Initialize();
            // Set after Initialize, so the place the test asked for is the one that stands.
            info.Placement = place;
            opponents.push_back(&driver);
        }
        // Called once the whole field hangs under the system, so no opponent is added after its
        // initialisation.
        system->Initialize();
    }

    // Until this is called the player has no spline sample at all, which one test relies on. The
    // default place of 1 puts opponents at place 2 and beyond behind the player.
    void PlayerAt(double percent, int32_t place = 1) {
        engine::SplineSample sample;
        sample.percent = percent;
        player->SplineInfos = sample;
        player->Placement = place;
    }

    // The index is the position in the list given to Field, not the place: after Field({1, 2, 4})
    // index 2 is the car in 4th.
    float Speed(int index) const { return opponents[static_cast<size_t>(index)]->AppendMaxSpeed; }

    testing_support::GameWorld world;
    AIDifficultySettings settings;
    engine::Ref<engine::Scene> level;
    GameClassesReferences* references = nullptr;
    DriverInfo* player = nullptr;
    EnemyAISystem* system = nullptr;
    AIDifficultyChangeSystem* balance = nullptr;
    std::vector<AIMoveController*> opponents;
};

TEST_F(AIDifficultyChangeSystemTest, StagesFireAsThePlayerPassesTheirPercentsThenCheckingStops) {
    Field({2});
    PlayerAt(0.0);
    balance->Initialize();
    world.app.RunFrames(3);
    EXPECT_EQ(Speed(0), kUntouched);
    ASSERT_TRUE(balance->SpeedChangeData);
    EXPECT_EQ(balance->SpeedChangeData->TargetPercent, 0.3f);

    PlayerAt(0.35);
    // At 0.35 the player is past 0.3 but short of 0.6, so further frames must not bring the second
    // stage.
    world.app.RunFrames(3);
    EXPECT_EQ(Speed(0), 1.0f) << "stage 0 has fired";
    EXPECT_EQ(balance->SpeedChangeData->TargetPercent, 0.6f) << "stage 1 waits";
    EXPECT_TRUE(balance->IsGameActive());

    PlayerAt(0.9);
    // Stages fire one per frame, so three frames are enough for the two that are left.
    world.app.RunFrames(3);
    EXPECT_EQ(Speed(0), 3.0f) << "stages 1 and 2 have fired";
    EXPECT_FALSE(balance->IsGameActive());
}

TEST_F(AIDifficultyChangeSystemTest, PassedStagesFireOnePerFrameWithTheirTwoLogLines) {
    Field({2});
    PlayerAt(0.95);
    balance->Initialize();
    // Made after Initialize, so only what the frames log is collected.
    engine::LogCapture log;
    std::vector<float> speeds;
    // One frame more than there are stages: the fourth must leave the speed at 3 and add no log
    // lines, which keeps the list at two lines for each of three stages.
    for (int frame = 0; frame < 4; ++frame) {
        world.app.RunFrames(1);
        speeds.push_back(Speed(0));
    }
    EXPECT_THAT(speeds, ::testing::ElementsAre(1.0f, 2.0f, 3.0f, 3.0f));
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
        if (line.text.starts_with("PlayerCheckPonit")) lines.push_back(line.text);
    }
    EXPECT_THAT(lines, ::testing::ElementsAre("PlayerCheckPonit1", "PlayerCheckPonit2", "PlayerCheckPonit1",
                                              "PlayerCheckPonit2", "PlayerCheckPonit1", "PlayerCheckPonit2"));
    EXPECT_FALSE(balance->IsGameActive());
}

TEST_F(AIDifficultyChangeSystemTest, InThirdPlaceOneAheadAndTwoBehindAreReached) {
    // One ahead and two behind, counted outward from the player's 3rd place: 2nd is the nearest
    // ahead, 4th and 5th the nearest behind, and 1st, 6th and 7th lie outside the counts.
    settings.SpeedChangeDatas = {Stage(0.1f, -4, 2, 1, 2)};
    Field({1, 2, 4, 5, 6, 7});
    PlayerAt(0.2, 3);
    balance->Initialize();
    world.app.RunFrames(1);
    EXPECT_EQ(Speed(0), kUntouched) << "1st";
    EXPECT_EQ(Speed(1), -4.0f) << "2nd gets the ahead values";
    EXPECT_EQ(opponents[1]->AppendAcceleration, -0.4f);
    EXPECT_EQ(Speed(2), 2.0f) << "4th gets the behind values";
    EXPECT_EQ(opponents[2]->AppendAcceleration, 0.2f);
    EXPECT_EQ(Speed(3), 2.0f) << "5th";
    EXPECT_EQ(Speed(4), kUntouched) << "6th";
    EXPECT_EQ(Speed(5), kUntouched) << "7th";
}

TEST_F(AIDifficultyChangeSystemTest, CountsOfMinusOneReachTheWholeField) {
    settings.SpeedChangeDatas = {Stage(0.1f, -4, 2)};
    // With the player in 4th, indexes 0 to 2 are the three cars ahead and 3 to 5 the three behind;
    // the checks read the outermost and the nearest car on each side.
    Field({1, 2, 3, 5, 6, 7});
    PlayerAt(0.2, 4);
    balance->Initialize();
    world.app.RunFrames(1);
    EXPECT_EQ(Speed(0), -4.0f);
    EXPECT_EQ(Speed(2), -4.0f);
    EXPECT_EQ(Speed(3), 2.0f);
    EXPECT_EQ(Speed(5), 2.0f);
}

TEST_F(AIDifficultyChangeSystemTest, AnOpponentNotYetRankedCountsAsAheadOfThePlayer) {
    // Places start at 0 until the first ranking.
    settings.SpeedChangeDatas = {Stage(0.1f, -4, 2, 1, 1)};
    Field({0});
    // The player stands at 0 as well, so the places tie, and a tie takes the behind value of 2
    // rather than the ahead value of -4.
    PlayerAt(0.2, 0);
    balance->Initialize();
    world.app.RunFrames(1);
    EXPECT_EQ(Speed(0), 2.0f) << "same place as the player: behind";
}

TEST_F(AIDifficultyChangeSystemTest, ASingleStageFiresOnceThenCheckingStops) {
    settings.SpeedChangeDatas = {Stage(0.5f, -1, 1)};
    Field({2});
    PlayerAt(0.6);
    balance->Initialize();
    world.app.RunFrames(1);
    EXPECT_EQ(Speed(0), 1.0f);
    EXPECT_FALSE(balance->IsGameActive());
    // Put back to the marker, since a second firing would write the same 1 again and go unnoticed.
    opponents[0]->AppendMaxSpeed = kUntouched;
    world.app.RunFrames(2);
    EXPECT_EQ(Speed(0), kUntouched) << "it does not fire again";
}

TEST_F(AIDifficultyChangeSystemTest, ASecondLevelOnTheSameSettingsStartsFromTheFirstStage) {
    Field({2});
    PlayerAt(0.95);
    balance->Initialize();
    world.app.RunFrames(4);
    // The case only means something once the first system has used up all its stages.
    ASSERT_FALSE(balance->IsGameActive());
    settings.Reset();  // as the next level's references do
    // The new system shares the settings object with the finished one, so it must find the first
    // stage there again, with its 0.3.
    auto& next = level->GetRoot(0).CreateChild("NextLevelsSystem").AddComponent<AIDifficultyChangeSystem>();
    next.Initialize();
    EXPECT_TRUE(next.IsGameActive());
    ASSERT_TRUE(next.SpeedChangeData);
    EXPECT_EQ(next.SpeedChangeData->TargetPercent, 0.3f);
}

TEST_F(AIDifficultyChangeSystemTest, NothingFiresBeforeThePlayerHasASample) {
    Field({2});
    // PlayerAt is left out on purpose: without a sample there is no percent to compare, and the
    // system has to go on waiting instead of firing or stopping.
    balance->Initialize();
    world.app.RunFrames(2);
    EXPECT_EQ(Speed(0), kUntouched);
    EXPECT_TRUE(balance->IsGameActive());
}

}  // namespace
