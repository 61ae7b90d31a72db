#pragma once
// TutorialController: shows and hides the level's two hints: steering before the race, NOS from the NOS
// tutorial point until the double tap or the end of the race.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/core/initializable.h"
#include "game/events/event_args.h"

class TutorialController : public engine::Behaviour, public IInitializable {
public:
    using EventArgs = Vorn::Managers::Events::EventArgs;
    engine::Ref<engine::GameObject> SwerveTutorial;
    engine::Ref<engine::GameObject> NosTutorial;

    void Initialize() override;

private:
    void LevelLoaded(EventArgs*);
    void StartTutorialOpen(EventArgs*);
    void NosTutorialOpen(EventArgs*);
    void NosTutorialClose(EventArgs*);
    void LevelStart(EventArgs*);
    // No hint outlives the race: the NOS hint of a player who never double-tapped goes at the finish.
    void RaceOver(EventArgs*);
};
