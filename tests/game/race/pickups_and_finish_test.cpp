// The NOS canister, the NOS tutorial point, the finish line and its show room, and the later levels'
// skies, on a real level.
#include <gtest/gtest.h>

#include "booted_race.h"
#include "engine/camera/camera.h"
#include "engine/core/find_objects.h"
#include "engine/core/screen.h"
#include "game/currency/currency_drop_manager.h"
#include <glm/geometric.hpp>
#include "engine/core/templates.h"
#include "game/content/race_templates.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/platform/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/world_text.h"
#include "game/race/environment_controller.h"
#include "game/race/environment_info.h"
#include "game/race/finish_show_room.h"
#include "game/race/nos_collectable.h"
#include "game/race/nos_tutorial_controller.h"
#include "game/race/win_check.h"

namespace {

using race_test::BootedRaceTest;
using race_test::EventRecorder;

// Adds a canister and access to the two kinds of car collider, so tests can call Interact directly
// or let physics make the contact.
class PickupTest : public BootedRaceTest {
protected:
    // A canister from the game's template, placed on the road 30 units ahead of the player.
    Vellox::NosCollectable& Canister() {
        // The canister is placed on the first call and the same one is returned afterwards. A
        // frame runs before the driver's track sample is read and another after placing, so
        // calling this also moves the race on.
        if (!canister_) {
            RunFrames(1);
            const engine::SplineSample& at = *Driver().SplineInfos;
            // The 30 units run straight along the track's direction at the sample, not along its
            // curve, and the canister sits one unit above that line. As a child of the level
            // object it belongs to the level.
            engine::GameObject& placed = engine::Templates::Instantiate(
                engine::Templates::Get(game::content::kNosCanisterTemplate), at.position + at.forward * 30.0f + engine::Vec3(0, 1, 0),
                at.rotation(), &Level().gameObject().transform());
            canister_ = placed.GetComponent<Vellox::NosCollectable>();
            RunFrames(1);
        }
        return canister_.Checked();
    }
    engine::Ref<Vellox::NosCollectable> canister_;
    // An opponent's collider: a car that is not the player's.
    engine::Collider& OpponentCollider() {
        for (DriverInfo* driver : engine::FindObjectsOfType<DriverInfo>()) {
            if (driver->Character == Characters::Enemy) return *driver->GetComponent<engine::Collider>();
        }
        // The function returns a reference and so has no null to give back; a level without
        // opponents stops the test with a clear message.
        throw engine::NullReferenceError("no opponent");
    }
    engine::Collider& PlayerCollider() { return *Player().GetComponent<engine::Collider>(); }
};

TEST_F(PickupTest, OnlyThePlayersCarCollectsAndTheCanisterRechargesAfterItsTime) {
    Vellox::NosCollectable& canister = Canister();
    // An opponent's contact must leave both sides alone: the canister stays ready and the player's
    // reserve stays at 0.
    canister.Interact(OpponentCollider());
    EXPECT_TRUE(canister.canCollect);
    EXPECT_EQ(Speed().CurrentNos, 0.0f);

    canister.Interact(PlayerCollider());
    EXPECT_FALSE(canister.canCollect);
    EXPECT_EQ(Speed().CurrentNos, canister.nosAmount);
    // The two models swap places: the original shows while the canister can be collected, the
    // ghost while it recharges.
    EXPECT_FALSE(canister.original->activeSelf());
    EXPECT_TRUE(canister.ghost->activeSelf());

    // A recharging canister gives nothing.
    canister.Interact(PlayerCollider());
    // Still one nosAmount, not two.
    EXPECT_EQ(Speed().CurrentNos, canister.nosAmount);

    // The extra 0.1 s keeps the check clear of the very frame in which the recharge ends.
    world.RunSeconds(canister.refreshTime + 0.1);
    EXPECT_TRUE(canister.canCollect);
    EXPECT_TRUE(canister.original->activeSelf());
    EXPECT_FALSE(canister.ghost->activeSelf());
}

TEST_F(PickupTest, AFullReserveStillUsesTheCanisterUp) {
    Speed().AddNos(100.0f);
    engine::Haptics::ClearPlayed();
    Vellox::NosCollectable& canister = Canister();
    canister.Interact(PlayerCollider());
    // The reserve is capped at 100, so the canister's amount is lost rather than added on top, yet
    // the canister still has to recharge.
    EXPECT_EQ(Speed().CurrentNos, 100.0f);
    EXPECT_FALSE(canister.canCollect);
}

TEST_F(PickupTest, DrivingThroughTheCanisterCollectsIt) {
    Vellox::NosCollectable& canister = Canister();
    // Placing the car's body half a unit below the canister makes them overlap, so the pickup
    // comes through the physics contact and not through a direct Interact call.
    Body().SetPosition(canister.transform().position() + engine::Vec3(0.0f, -0.5f, 0.0f));
    RunFrames(3);
    EXPECT_FALSE(canister.canCollect);
    EXPECT_GT(Speed().CurrentNos, 0.0f);
}

using TutorialPointTest = BootedRaceTest;

TEST_F(TutorialPointTest, ThePointSlowsTheGameUntilADoubleTapFiresTheNos) {
    // This point is made by hand and has no trigger volume set up here, so the test calls
    // Initialize and PlayerContact itself.
    auto& point = Level().gameObject().CreateChild("TestPoint").AddComponent<NosTutorialController>();
    point.Initialize();
    EventRecorder opened(EventTypes::NosTutorialOpen);
    EventRecorder closed(EventTypes::NosTutorialClose);
    EventRecorder burning(EventTypes::PlayerUsingNos);
    // A double tap before the player gets there does nothing here.
    point.CompletedTutorial();
    EXPECT_FALSE(point.isCompleted());

    // Gives the double tap something to burn; the check on PlayerUsingNos below relies on it.
    Speed().AddNos(20.0f);
    point.PlayerContact();
    world.RunSeconds(0.5);
    EXPECT_NEAR(engine::Time::timeScale(), 0.1f, 1e-4f);
    EXPECT_EQ(opened.count, 1);
    // A second contact must not open the tutorial again, so the count stays at 1.
    point.PlayerContact();
    EXPECT_EQ(opened.count, 1);

    // One raise has to reach two listeners: the tutorial, which closes, and the player's NOS,
    // which starts to burn.
    Vorn::Managers::MainManager::Instance()->EventManager().InvokeEvent(EventTypes::PlayerDoubleTap, nullptr);
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(burning.count, 1);
    world.RunSeconds(0.7);
    EXPECT_NEAR(engine::Time::timeScale(), 1.0f, 1e-4f);
}

using FinishTest = BootedRaceTest;

TEST_F(FinishTest, ThePlayerCrossingEndsTheRaceOnceAndTheShowRoomFollows) {
    EventRecorder success(EventTypes::LevelSuccess);
    EventRecorder table(EventTypes::PlacementUIOpen);
    auto& line = *engine::FindObjectOfType<WinCheck>();
    RunFrames(2);
    // A copy taken before the crossing, to compare with what the show room displays once the race
    // is over.
    const std::string place = Driver().PlacementString;
    Body().SetPosition(line.transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f));
    RunFrames(3);
    // Moves the car 8 units off the line and then back onto it, which makes a second contact;
    // success must still be counted once.
    Body().SetPosition(line.transform().position() + engine::Vec3(0.0f, 1.0f, 8.0f));
    RunFrames(3);
    Body().SetPosition(line.transform().position() + engine::Vec3(0.0f, 1.0f, 0.0f));
    RunFrames(3);
    EXPECT_EQ(success.count, 1);
    EXPECT_FALSE(Move().GameActive());

    auto& room = *engine::FindObjectOfType<FinishShowRoom>(true);
    EXPECT_EQ(room.finishT->text(), place);
    // Nine frames have run since the first crossing, fewer than kShowDelay needs, so the room must
    // still be hidden.
    EXPECT_FALSE(room.showRoom->activeSelf());
    world.RunSeconds(FinishShowRoom::kShowDelay + 0.05);
    EXPECT_TRUE(room.showRoom->activeSelf());
    // The placement table has a delay of its own that starts when the room appears, so it must not
    // open together with the room.
    EXPECT_EQ(table.count, 0);
    world.RunSeconds(FinishShowRoom::kTableDelay);
    EXPECT_EQ(table.count, 1);
}

TEST_F(FinishTest, LaterLevelsPickTheirSkyAtRandom) {
    auto& controller = *engine::FindObjectOfType<EnvironmentController>();
    engine::Scene& scene = *controller.gameObject().scene();
    // Cleared first, so a null sky afterwards shows that Initialize chose none. A stored level of
    // 8 is the last without a random sky, and 9 is the first with one.
    scene.skybox = nullptr;
    engine::Prefs::SetInt("Level", 8);
    controller.Initialize();
    EXPECT_EQ(scene.skybox, nullptr);
    engine::Prefs::SetInt("Level", 9);
    controller.Initialize();
    ASSERT_NE(scene.skybox, nullptr);
    const auto& skies = controller.EnvironmentInfo->SkyboxMaterials;
    // The pick is random, so any sky from the list passes.
    EXPECT_NE(std::find(skies.begin(), skies.end(), scene.skybox), skies.end());
    EXPECT_TRUE(scene.skybox->HasProperty("_TopColor"));
}

}  // namespace

namespace {

using CameraTest = race_test::BootedRaceTest;

TEST_F(CameraTest, TheRaceCameraFollowsTheCarAndShowsItOnScreen) {
    // The pointer is not released in this test, so it stays down for the whole three seconds.
    input.PointerDown(engine::Vec2(540.0f, 400.0f));
    world.RunSeconds(3.0);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 car = Body().position();
    // Behind the car and above it, looking its way.
    const engine::Vec3 toCar = car - camera->transform().position();
    // Projects the line from camera to car onto the car's heading: a camera 5 units behind gives
    // 5, one straight above gives 0 and one in front a negative number, so more than 3 means well
    // behind.
    EXPECT_GT(glm::dot(toCar, Body().rotation() * engine::Vec3(0, 0, 1)), 3.0f);
    EXPECT_GT(camera->transform().position().y, car.y);
    // The currency drops map the world through the same camera.
    engine::Vec2 screen(0.0f);
    auto* drops = Vorn::Managers::MainManager::Instance()->CurrencyDropManager();
    // Stops here if the mapping fails, since the bounds below mean something only for a point that
    // was really mapped.
    ASSERT_TRUE(drops->worldToScreen(car, screen));
    EXPECT_GT(screen.x, 0.0f);
    EXPECT_LT(screen.x, static_cast<float>(engine::Screen::width()));
    EXPECT_GT(screen.y, 0.0f);
    EXPECT_LT(screen.y, static_cast<float>(engine::Screen::height()));
}

}  // namespace
