#pragma once
// Autopilot: the built-in driver. It plays only through the input a player has: it holds a finger on the
// screen, drags the floating joystick toward a racing line, double-taps for NOS, and taps the result and
// map buttons where they are on screen. The careless driver only holds the finger down.
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/input/scripted_input.h"

class DriverInfo;
namespace Vellox {
class NosCollectable;
}
class GameClassesReferences;

namespace app {

class Autopilot {
public:
    explicit Autopilot(AutopilotMode mode);

    // Decides the next frame's input; called once per frame after the game's own updates.
    void Tick();

    // Steering value -1..1 for a car `lateral` units right of the centre line moving `lateralSpeed`
    // units per second to the right, toward `target`.
    static float SteerToward(float lateral, float lateralSpeed, float target);
    // The line the driver is heading for, in units right of the centre line.
    float line() const { return line_; }

private:
    enum class Phase { Waiting, Racing, Finished };
    enum class Finger { Up, Down };

    void Race(GameClassesReferences& level);
    void StartLevel(GameClassesReferences& level);
    float PickLine(const DriverInfo& player, float lateral, float roadWidth);
    bool WantsNos(GameClassesReferences& level) const;
    bool ScreenIsFree() const;
    void TapButtons();
    engine::Vec2 Anchor() const;
    void Press(engine::Vec2 at);
    void Release();
    void MoveTo(engine::Vec2 at);

    AutopilotMode mode_;
    engine::ScriptedInput input_;
    Phase phase_ = Phase::Waiting;
    Finger finger_ = Finger::Up;
    engine::Ref<GameClassesReferences> level_;
    struct Canister {
        engine::Ref<Vellox::NosCollectable> pickup;
        double percent;
        float lateral;
    };
    std::vector<engine::Ref<DriverInfo>> opponents_;
    std::vector<Canister> canisters_;
    double trackLength_ = 1.0;
    float levelSeenAt_ = 0.0f;
    float nextButtonTry_ = 0.0f;
    float nextTapAllowed_ = 0.0f;
    int tapSteps_ = 0;  // frames left of a double tap in progress
    float line_ = 0.0f;
    float steer_ = 0.0f;
    float passSide_ = 0.0f;  // -1 left, 1 right, 0 none
};

}  // namespace app
