#pragma once
// NosTutorialController: the NOS tutorial point on the road. The player reaching it slows the game almost
// to a standstill and asks for a double tap, which fires the NOS and brings the game back to full speed.
// A player who does not find the double tap is not left crawling: the slow motion lets go by itself after
// a few seconds of real time, while the hint stays up until the tap or the end of the race.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/sched/coroutine.h"
#include "engine/sched/coroutines.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class NosTutorialController : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;

    // The slow motion: down to this scale, eased over real time.
    static constexpr float kSlowScale = 0.1f;
    static constexpr float kSlowDownSeconds = 0.3f;
    static constexpr float kSpeedUpSeconds = 0.5f;
    // Real seconds from the player's arrival until the slow motion lets go without a double tap.
    static constexpr float kLetGoSeconds = 3.0f;

    void Initialize() override;
    void PlayerContact();
    void CompletedTutorial();
    bool contacted() const { return contact; }
    bool isCompleted() const { return completed; }
    // Whether the game is still slowed by this tutorial.
    bool slowing() const { return holding; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PlayerDoubleTap(EventArgs*) { CompletedTutorial(); }
    engine::Coroutine LetGoLater();
    void ReleaseSlowMotion();

    bool contact = false;
    bool completed = false;
    bool holding = false;
    // The time change this tutorial made; once another one follows, the time scale is not ours to set.
    uint64_t slowMotionChange = 0;
    engine::CoroutineHandle letGo;
};
