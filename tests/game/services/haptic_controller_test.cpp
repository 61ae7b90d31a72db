/*
 * Checks that vibration requests reach the engine's haptics record, and that the vibration setting
 * can hold them back. Most tests boot the whole game, send requests through the controller or by
 * showing an object with VibrateOnEnable, and then compare the record. That record is static and
 * outlives a single test, so it is cleared around each one. The last test works on the record
 * alone, without a game.
 */
#include "game/services/haptic_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "booted_game.h"
#include "engine/core/game_object.h"
#include "engine/platform/haptics.h"
#include "game/services/settings_manager.h"
#include "game/services/vibrate_on_enable.h"

namespace {

using engine::HapticPreset;
using engine::Haptics;
using services_test::BootedGame;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Vorn::Utility::HapticController;

class HapticControllerTest : public ::testing::Test {
protected:
    // Clearing comes after the boot, so a request made while the game starts cannot show up in a
    // test's expected list.
    HapticControllerTest() {
        game.Boot();
        Haptics::ClearPlayed();
    }
    ~HapticControllerTest() override { Haptics::ClearPlayed(); }

    // Goes through the settings manager rather than the controller's own flag, so the tests cover
    // the whole way from the setting to the silence.
    static void SetVibration(bool on) { BootedGame::Registry().SettingsManager()->ChangeVib(on); }

    BootedGame game;
};

TEST_F(HapticControllerTest, TheManagerSceneHoldsTheOneController) {
    HapticController* controller = HapticController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->gameObject().scene()->name(), "ManagerScene");
    EXPECT_TRUE(controller->vibrate);
}

TEST_F(HapticControllerTest, EveryRequestPlaysWhileVibrationIsOn) {
    HapticController::Instance()->Vibrate(HapticPreset::Failure);
    HapticController::Instance()->Vibrate(HapticPreset::MediumImpact);
    HapticController::Instance()->Vibrate(HapticPreset::Failure);
    EXPECT_THAT(Haptics::Played(),
                ElementsAre(HapticPreset::Failure, HapticPreset::MediumImpact, HapticPreset::Failure))
        << "nothing is queued, merged or rate-limited";
    EXPECT_FALSE(Haptics::LastRumbled()) << "a headless run has no controller to rumble";
}

TEST_F(HapticControllerTest, WithVibrationOffNothingPlays) {
    SetVibration(false);
    HapticController::Instance()->Vibrate(HapticPreset::Failure);
    HapticController::Instance()->Vibrate(HapticPreset::MediumImpact);
    // The panel is shown while vibration is off, so the request made by its component must be held
    // back just like the two direct ones.
    engine::GameObject& panel = engine::GameObject::Create("panel");
    panel.AddComponent<VibrateOnEnable>();
    EXPECT_THAT(Haptics::Played(), IsEmpty());

    // The requests refused above are dropped, not kept for later: after switching on, the record
    // holds just the one new Failure.
    SetVibration(true);
    HapticController::Instance()->Vibrate(HapticPreset::Failure);
    EXPECT_THAT(Haptics::Played(), ElementsAre(HapticPreset::Failure))
        << "the switch counts from the next request";
}

TEST_F(HapticControllerTest, VibrateOnEnableTapsEachTimeItsObjectIsShown) {
    engine::GameObject& panel = engine::GameObject::Create("panel");
    // The object is already active, so adding the component enables it at once and the first tap
    // is recorded without running a frame.
    panel.AddComponent<VibrateOnEnable>();
    EXPECT_THAT(Haptics::Played(), ElementsAre(HapticPreset::MediumImpact)) << "the first time too";
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_THAT(Haptics::Played(), ElementsAre(HapticPreset::MediumImpact, HapticPreset::MediumImpact));
    panel.SetActive(false);
    EXPECT_EQ(Haptics::Played().size(), 2u) << "hiding is silent";
}

TEST(HapticsTest, TheRecordKeepsTheLatestRequests) {
    Haptics::ClearPlayed();
    Haptics::Play(HapticPreset::Failure);
    // Together with the Failure this makes one request more than the limit. With a limit of 3,
    // Failure and three MediumImpact would leave three MediumImpact.
    for (size_t i = 0; i < Haptics::kRecordLimit; ++i) Haptics::Play(HapticPreset::MediumImpact);
    std::vector<HapticPreset> played = Haptics::Played();
    ASSERT_EQ(played.size(), Haptics::kRecordLimit);
    EXPECT_EQ(played.front(), HapticPreset::MediumImpact) << "the oldest request made room";
    // The record is full again at this point, so this also shows that a new request goes to the
    // back while an old one leaves.
    Haptics::Play(HapticPreset::Failure);
    EXPECT_EQ(Haptics::Played().back(), HapticPreset::Failure);
    Haptics::ClearPlayed();
    EXPECT_THAT(Haptics::Played(), IsEmpty());
}

}  // namespace
