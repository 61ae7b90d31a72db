#pragma once
// DebugOverlay: diagnostics over every scene for developers and designers. F3, or a tap of three
// fingers, shows and hides it: the frame rate always, and in a race the player's speed, NOS reserve,
// place, progress and the balancing stage in force, with a switch that shows the physics bounds.
// Hidden it costs a key and touch check per frame and nothing else.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "game/ui/physics_bounds_view.h"
#include "game/utility/debugger/vorn_debugger_canvas.h"

namespace Vorn::Utility::Debugger {

class DebugOverlay : public engine::Behaviour {
public:
    // Seconds between two refreshes of the race lines (the frame-rate label follows every frame).
    static constexpr float kRefreshInterval = 0.1f;

    // A screen-space canvas sorted over the game's menus, holding the overlay, made as a root object of
    // `scene`; hidden unless `shown`.
    static DebugOverlay& Build(engine::Scene& scene, bool shown);

    bool shown() const { return shown_; }
    void SetShown(bool shown);
    void Toggle() { SetShown(!shown_); }

    VornDebuggerCanvas* debugger() const { return debugger_.Get(); }
    PhysicsBoundsView* physicsBounds() const { return bounds_.Get(); }
    engine::GameObject* panel() const { return panel_.Get(); }
    // The race lines as last drawn (empty outside a race).
    const char* raceLine(int index) const { return lines_.at(static_cast<size_t>(index)).data(); }
    static constexpr int kRaceLines = 5;

protected:
    void Update() override;

private:
    bool ThreeFingerTap();
    void Refresh();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<VornDebuggerCanvas> debugger_;
    engine::Ref<PhysicsBoundsView> bounds_;
    bool shown_ = false;
    bool tapArmed_ = true;
    float sinceRefresh_ = kRefreshInterval;
    std::array<std::array<char, 64>, kRaceLines> lines_{};
};

}  // namespace Vorn::Utility::Debugger
