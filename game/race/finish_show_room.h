#pragma once
// FinishShowRoom: after the finish, the podium with the player's place on it, then the results table.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/world_text.h"
#include "engine/sched/subscription.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class FinishShowRoom : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    static constexpr float kShowDelay = 0.4f;
    static constexpr float kTableDelay = 2.25f;

    engine::Ref<engine::GameObject> showRoom;
    engine::Ref<engine::WorldText> finishT;

    void Initialize() override;

private:
    void LevelSuccess(EventArgs*);

    engine::Subscription showTimer;
    engine::Subscription tableTimer;
};
