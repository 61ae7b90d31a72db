#pragma once
// NosTutorialController: the NOS tutorial point on the road. The player reaching it slows the game almost
// to a standstill until a double tap fires the NOS.
#include "engine/core/behaviour.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class NosTutorialController : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    void Initialize() override;
    void PlayerContact();
    void CompletedTutorial();
    bool contacted() const { return contact; }
    bool isCompleted() const { return completed; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PlayerDoubleTap(EventArgs*) { CompletedTutorial(); }

    bool contact = false;
    bool completed = false;
};
