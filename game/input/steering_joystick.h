#pragma once
// SteeringJoystick: the floating joystick that the player's steering reads, set up for the menu canvas.
// It takes presses anywhere on the screen that no part of the user interface took (an input control's
// area counts as free screen), starts afresh on every level load with its first press armed again, and
// counts the first hold of Space or the pad's right trigger as that first press too, so a race can be
// started from a keyboard or a pad, when a finger could start it somewhere in the safe area. While pressed it
// draws its base and knob where they are.
#include <cstdint>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/input/floating_joystick.h"
#include "game/core/initializable.h"

namespace Vorn::Managers::Events {
class EventArgs;
}

class SteeringJoystick : public engine::FloatingJoystick, public IInitializable {
public:
    // Drawn while pressed, both optional: the base at the press, the knob where the finger is. Their
    // objects belong to a screen-space canvas, whose world space is the screen in pixels.
    engine::Ref<engine::GameObject> baseGraphic;
    engine::Ref<engine::Transform> knobGraphic;
    // The knob's reach in canvas units of the joystick's canvas; 0 keeps the radius in pixels as set.
    float canvasHandleRadius = 0.0f;

    // Registers LevelLoaded for the whole run (no auto-unregister): call it once.
    void Initialize() override;
    // Value zero, knob centred, first press armed again.
    void LevelLoaded(Vorn::Managers::Events::EventArgs* args);
    // Whether a press at this screen point is the joystick's: false when a graphic of the user interface
    // other than an input control's area takes touches there.
    static bool IsFreeScreen(engine::Vec2 screenPoint);
    // A point of the safe area (as the screen has it now) where a press would be the joystick's:
    // `preferred` (by default the safe area's centre) when it is free and inside the area, else the free
    // point of a 9 x 9 grid over the area nearest to it; nullopt when the interface takes touches all over
    // the area (a panel covers the screen).
    std::optional<engine::Vec2> FreePointInSafeArea(
        std::optional<engine::Vec2> preferred = std::nullopt) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ReadHoldKeys();
    void FitRadiusToCanvas();

    bool keysHeld_ = false;
    uint64_t keysConnection_ = 0;
};
