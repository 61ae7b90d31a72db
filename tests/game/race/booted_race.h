#pragma once
// A booted game with its first level loaded and initialised, for tests of the race's components on a
// real track with real physics.
#include <gtest/gtest.h>

#include <vector>

#include "../../support/game_world.h"
#include "engine/input/scripted_input.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_data.h"
#include "game/race/player_move_controller.h"
#include "game/race/player_speed_controller.h"

namespace race_test {

// Counts the raises of some events, and keeps the float values of FloatArgs raises.
class EventRecorder {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    explicit EventRecorder(EventTypes type) : type_(type) {
        Bus().Register(type, Vorn::Managers::Events::EventManager::SimpleCallback(this, &EventRecorder::Record), false);
    }
    ~EventRecorder() {
        if (engine::FindObjectOfType<Vorn::Managers::MainManager>()) {
            Bus().Unregister(type_, Vorn::Managers::Events::EventManager::SimpleCallback(this, &EventRecorder::Record));
        }
    }
    int count = 0;
    std::vector<float> values;
    std::vector<int> order;  // the global sequence number of each raise
    static inline int sequence = 0;

private:
    static Vorn::Managers::Events::EventManager& Bus() {
        return Vorn::Managers::MainManager::Instance()->EventManager();
    }
    void Record(EventArgs* args) {
        ++count;
        order.push_back(++sequence);
        if (auto* f = dynamic_cast<Vorn::Managers::Events::FloatArgs*>(args)) values.push_back(f->value);
    }
    EventTypes type_;
};

class BootedRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Boot();
        world.RunSeconds(1.5);
        ASSERT_TRUE(GameClassesReferences::Instance) << "no level was loaded";
    }

    GameClassesReferences& Level() { return GameClassesReferences::Instance.Checked(); }
    PlayerComponentInfos& Player() { return Level().PlayerComponentInfos.Checked(); }
    PlayerSpeedController& Speed() { return Player().PlayerSpeedController.Checked(); }
    PlayerMoveController& Move() { return Player().PlayerMoveController.Checked(); }
    DriverInfo& Driver() { return Player().PlayerDriverInfo.Checked(); }
    PlayerData& Data() { return *Player().PlayerData; }
    engine::Rigidbody& Body() { return Player().PlayerRigidbody.Checked(); }
    // Runs physics steps' worth of frames.
    void RunFrames(int frames) { world.app.RunFrames(frames); }

    testing_support::GameWorld world;
    engine::ScriptedInput input;
};

}  // namespace race_test
