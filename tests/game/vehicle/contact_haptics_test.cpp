// Knocks on the player's hands from car contacts, with the real cars of a booted level pressed together by
// the physics world: only contacts of the player's own car knock, though every car makes its sparks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/haptics.h"
#include "game/core/game_classes_references.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"
#include "game/race/player_component_infos.h"
#include "game/vehicle/hit_vfx.h"
#include "support/game_world.h"

namespace {

using engine::GameObject;
using engine::HapticPreset;
using engine::Haptics;
using engine::Vec3;

// Keeps its car moving at `velocity` every physics step; two cars pressing into each other stay in
// contact. The race has not started, so nothing else drives them.
class Press : public engine::Behaviour {
public:
    Vec3 velocity{0.0f};

protected:
    void FixedUpdate() override { GetComponent<engine::Rigidbody>()->SetVelocity(velocity); }
};

enum class Car { Player, Opponent0, Opponent1 };

struct ContactCase {
    const char* name;
    Car pressing;
    Car pressed;
    int knocks;
};

class ContactHapticsTest : public ::testing::TestWithParam<ContactCase> {
protected:
    void SetUp() override {
        world.Boot();
        world.RunSeconds(1.5);
        ASSERT_TRUE(GameClassesReferences::Instance) << "no level was loaded";
        ASSERT_GE(GameClassesReferences::Instance->EnemyAISystem->EnemyDriverInfos.size(), 2u);
        // Every car away from the grid and from each other, high above the level, floating.
        for (Car car : {Car::Player, Car::Opponent0, Car::Opponent1}) {
            engine::Rigidbody& body = Body(car);
            body.SetUseGravity(false);
            body.SetVelocity(Vec3(0.0f));
            body.SetPosition(Vec3(static_cast<float>(car) * 40.0f, 300.0f, 0.0f));
        }
        world.app.RunFrames(3);
        Haptics::ClearPlayed();
    }
    void TearDown() override { Haptics::ClearPlayed(); }

    static GameObject& Object(Car car) {
        GameClassesReferences& level = GameClassesReferences::Instance.Checked();
        if (car == Car::Player) return level.PlayerComponentInfos->PlayerRigidbody->gameObject();
        return level.EnemyAISystem->EnemyDriverInfos.at(car == Car::Opponent0 ? 0 : 1)->gameObject();
    }
    static engine::Rigidbody& Body(Car car) { return *Object(car).GetComponent<engine::Rigidbody>(); }
    static int Knocks() {
        const auto played = Haptics::Played();
        return static_cast<int>(std::count(played.begin(), played.end(), HapticPreset::Failure));
    }

    testing_support::GameWorld world;
};

TEST_P(ContactHapticsTest, OnlyTheContactsOfThePlayersCarKnock) {
    const ContactCase& c = GetParam();
    // The pressing car beside the pressed one, moving into its side; the pressed one leans against it.
    const Vec3 at = Body(c.pressed).position();
    Body(c.pressing).SetPosition(at + Vec3(2.5f, 0.0f, 0.0f));
    Object(c.pressing).AddComponent<Press>().velocity = Vec3(-3.0f, 0.0f, 0.0f);
    Object(c.pressed).AddComponent<Press>().velocity = Vec3(1.0f, 0.0f, 0.0f);
    world.RunSeconds(1.0);

    HitVfx& sparks = *Object(c.pressed).GetComponent<HitVfx>();
    ASSERT_EQ(sparks.hitDatas.size(), 1u) << "the cars are in contact";
    EXPECT_EQ(sparks.hitDatas.front().hitTarget->gameObject().name(), Object(c.pressing).name());
    EXPECT_EQ(Object(c.pressing).GetComponent<HitVfx>()->hitDatas.size(), 1u) << "sparks on both cars";
    EXPECT_EQ(Knocks(), c.knocks);
}

INSTANTIATE_TEST_SUITE_P(
    Cars, ContactHapticsTest,
    ::testing::Values(ContactCase{"OpponentIntoOpponent", Car::Opponent1, Car::Opponent0, 0},
                      ContactCase{"OpponentIntoPlayer", Car::Opponent0, Car::Player, 1},
                      ContactCase{"PlayerIntoOpponent", Car::Player, Car::Opponent0, 1}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

}  // namespace
