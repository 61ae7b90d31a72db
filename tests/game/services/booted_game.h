#pragma once
// The real game booted from its boot scene, for the services it starts: the registry's managers, the
// mixer they drive and every event raised on the way.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/preference_store.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "support/game_world.h"

namespace services_test {

struct RaisedVibration {
    bool value;
};

class BootedGame {
public:
    explicit BootedGame(
        std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::OpenInMemory())
        : world(std::move(store)) {
        Vorn::Managers::Events::EventManager::SetRaiseObserver(
            [this](EventTypes type, const Vorn::Managers::Events::EventArgs* args) {
                if (type != EventTypes::VibrationChange) return;
                auto* flag = dynamic_cast<const Vorn::Managers::Events::BoolArgs*>(args);
                vibrationChanges.push_back({flag && flag->value});
            });
    }
    ~BootedGame() { Vorn::Managers::Events::EventManager::SetRaiseObserver({}); }

    // Boots and runs until the first level is there.
    void Boot() {
        world.Boot();
        world.RunSeconds(0.25);
    }
    void RunFrames(int frames) { world.app.RunFrames(frames); }

    static Vorn::Managers::MainManager& Registry() { return *Vorn::Managers::MainManager::Instance(); }
    // An exposed mixer parameter; NaN when the mixer has none of that name.
    static float Parameter(const char* name) {
        float value = NAN;
        engine::AudioSystem::Mixer().GetFloat(name, value);
        return value;
    }

    std::vector<RaisedVibration> vibrationChanges;
    testing_support::GameWorld world;
};

}  // namespace services_test
