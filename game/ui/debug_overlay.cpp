/*
 * Builds a debug canvas with text lines and one switch, then drives it from Update: input toggles
 * the overlay, and while it is shown a timer triggers Refresh, which formats the race values into
 * fixed buffers and hands them to the debugger canvas. The component sits on the root and the
 * canvas on a child, so hiding the canvas leaves Update running to catch the next toggle. SetShown
 * is the one place that switches the canvas on or off, and it also brings the bounds view in line.
 */
#include "game/ui/debug_overlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/builtin_sprites.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/game_classes_references.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/driver_info.h"
#include "game/race/level_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_speed_controller.h"
#include "game/ui/physics_bounds_view.h"
#include "game/utility/debugger/fps_text.h"
#include "game/utility/debugger/vorn_debugger_canvas.h"

namespace Vorn::Utility::Debugger {

namespace {

constexpr engine::Color kLineColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kLineSize = 30;
constexpr float kLineHeight = 40.0f;
// Used both as the names the lines are drawn under and as the object names Refresh searches for
// when it removes them; the order matches lines_.
const char* const kLineNames[DebugOverlay::kRaceLines] = {"Speed", "Nos", "Place", "Progress", "Balancing"};

template <size_t N>
void Write(std::array<char, N>& line, fmt::string_view format, auto&&... args) {
    // Longer text is cut: at most N - 1 characters are stored, 63 for the 64-byte lines, and out
    // points just past the last one stored, so the terminator fits. With fmt::runtime the format
    // is checked when it runs, and one that does not suit its arguments throws.
    auto end = fmt::format_to_n(line.data(), N - 1, fmt::runtime(format), args...).out;
    *end = '\0';
}

}  // namespace

DebugOverlay& DebugOverlay::Build(engine::Scene& scene, bool shown) {
    engine::GameObject& root = scene.CreateGameObject("DebugOverlay");
    auto& overlay = root.AddComponent<DebugOverlay>();

    engine::GameObject& panel = root.CreateChild("DebugCanvas");
    engine::RectTransform::Of(panel);
    auto& canvas = panel.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(100);
    panel.AddComponent<engine::CanvasScaler>();
    auto& debugger = panel.AddComponent<VornDebuggerCanvas>();

    // A dark backing under the lines, so that they read over the race and the game's own corner.
    engine::GameObject& backing = engine::CreateUIChild(panel, "Backing");
    auto& backingRect = engine::RectTransform::Of(backing);
    backingRect.SetAnchors(engine::Vec2(0.0f, 1.0f), engine::Vec2(0.0f, 1.0f));
    backingRect.SetPivot(engine::Vec2(0.0f, 1.0f));
    backingRect.SetAnchoredPosition(engine::Vec2(8.0f, -8.0f));
    // Seven rows of 40 (frame rate, five race lines, switch) plus 32 of margin make a height of
    // 312. A further row needs this number raised.
    backingRect.SetSizeDelta(engine::Vec2(560.0f, 7 * kLineHeight + 32.0f));
    auto& backingImage = backing.AddComponent<engine::Image>();
    backingImage.SetSprite(engine::BuiltinSprites::Get("panel"));
    backingImage.SetType(engine::ImageType::Sliced);
    backingImage.SetColor(engine::Color{0.02f, 0.03f, 0.08f, 0.72f});
    backingImage.SetRaycastTarget(false);

    debugger.DrawText("FPS", engine::Rect{24.0f, -24.0f, 220.0f, kLineHeight}, Anchors::TopLeft, "", kLineColor,
                      kLineSize, engine::FontStyle::Bold);
    // The label just drawn is fetched as the last entry, so nothing else may be drawn between the
    // two statements.
    engine::Text& fps = *debugger.texts.back();
    auto& counter = fps.gameObject().AddComponent<Vorn::Utility::FPSText>();
    counter.fpsText = &fps;

    auto& bounds = root.CreateChild("PhysicsBounds").AddComponent<PhysicsBoundsView>();
    // Starts off to agree with the switch, which is drawn in the off position.
    bounds.SetEnabled(false);
    // Row 6, at y -24 - 6 * 40 = -264, follows the race lines in rows 1 to 5.
    debugger.DrawToggle("PhysicsBoundsSwitch", engine::Rect{24.0f, -24.0f - 6 * kLineHeight, 360.0f, kLineHeight},
                        Anchors::TopLeft, false, "physics bounds");
    if (auto* label = debugger.toggles.back()->GetComponentInChildren<engine::Text>(true)) {
        label->SetFontSize(kLineSize);
        label->SetColor(kLineColor);
    }
    // The listener captures a reference and resolves it at each flip, so a view that no longer
    // exists is skipped instead of being reached through a stale pointer.
    engine::Ref<PhysicsBoundsView> boundsRef(&bounds);
    debugger.toggles.back()->onValueChanged.AddListener(
        [boundsRef](bool on) {
            if (PhysicsBoundsView* view = boundsRef.Get()) view->SetEnabled(on);
        },
        &root);

    overlay.panel_ = &panel;
    overlay.debugger_ = &debugger;
    overlay.bounds_ = &bounds;
    // SetShown returns early when the state does not change. Starting from the opposite state
    // forces it to run in full; without this, a start with shown false would leave the panel
    // active.
    overlay.shown_ = !shown;
    overlay.SetShown(shown);
    return overlay;
}

void DebugOverlay::SetShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (engine::GameObject* panel = panel_.Get()) panel->SetActive(shown);
    // The bounds stay as their switch says, but only while the overlay is up.
    if (PhysicsBoundsView* bounds = bounds_.Get()) {
        VornDebuggerCanvas* debugger = debugger_.Get();
        // Entry 0 is the physics switch, the first toggle Build draws. A missing debugger or
        // switch counts as off.
        const bool wanted = debugger && !debugger->toggles.empty() && debugger->toggles[0] && debugger->toggles[0]->isOn();
        bounds->SetEnabled(shown && wanted);
    }
    // A full timer lets the next check in Update pass at once, so a reopened overlay does not keep
    // its old values for another 0.1 s.
    sinceRefresh_ = kRefreshInterval;
}

// True once per gesture, on the first frame with three or more touches; it rearms only when no
// finger is left. Touch counts 1, 2, 3, 3, 2, 3, 0 give a single true, at the first 3.
bool DebugOverlay::ThreeFingerTap() {
    const int count = engine::Input::touchCount();
    if (count < 3) {
        if (count == 0) tapArmed_ = true;
        return false;
    }
    if (!tapArmed_) return false;
    tapArmed_ = false;
    return true;
}

void DebugOverlay::Update() {
    // Read before the hidden check below, or a hidden overlay could not be brought back.
    if (engine::Input::GetKeyDown(engine::KeyCode::F3) || ThreeFingerTap()) Toggle();
    if (!shown_) return;
    // Unscaled time keeps the lines refreshing while the game's time scale is zero.
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ < kRefreshInterval) return;
    // Reset to zero, not reduced by the interval: a 0.25 s frame causes one refresh and the
    // surplus is dropped.
    sinceRefresh_ = 0.0f;
    Refresh();
}

void DebugOverlay::Refresh() {
    VornDebuggerCanvas* debugger = debugger_.Get();
    if (!debugger) return;
    GameClassesReferences* level = GameClassesReferences::Instance.Get();
    PlayerComponentInfos* player = level ? level->PlayerComponentInfos.Get() : nullptr;
    // Without a level or a player the race lines are taken off the canvas and only the other rows
    // remain.
    if (!player) {
        for (const char* name : kLineNames) {
            // Searching first means RemoveText is asked only for lines that are there. Entries of
            // texts can be null, hence the test inside the predicate.
            auto found = std::find_if(debugger->texts.begin(), debugger->texts.end(),
                                      [&](const auto& text) { return text && text->gameObject().name() == name; });
            if (found != debugger->texts.end()) debugger->RemoveText(name);
        }
        // A terminator in the first place is enough to make raceLine return an empty string.
        for (auto& line : lines_) line[0] = '\0';
        return;
    }
    const PlayerSpeedController* speed = player->PlayerSpeedController.Get();
    const DriverInfo* driver = player->PlayerDriverInfo.Get();
    // A player without a speed controller or driver info still gets these lines, with zeros or an
    // empty place.
    Write(lines_[0], "speed {:.1f}", speed ? speed->GetSpeed() : 0.0f);
    Write(lines_[1], "NOS {:.0f}%", speed ? speed->CurrentNos : 0.0f);
    Write(lines_[2], "place {}", driver ? driver->PlacementString : std::string());
    // Progress is a fraction: 0.426 reads 43%, and anything above 1 reads 100%.
    Write(lines_[3], "progress {:.0f}%", driver ? std::clamp(driver->Progress(), 0.0, 1.0) * 100.0 : 0.0);
    const ::AIDifficultySettings* settings = level->LevelInfo ? level->LevelInfo->AIDifficultySettings : nullptr;
    if (settings && !settings->SpeedChangeDatas.empty()) {
        const int stages = static_cast<int>(settings->SpeedChangeDatas.size());
        // Clamped to a valid index: with 3 stages, 0 reads 1/3 while 2 and above read 3/3. The
        // test for an empty list has to come first, since clamp requires an upper bound that is
        // not below the lower one.
        const int stage = std::clamp(settings->activeStages, 0, stages - 1);
        Write(lines_[4], "balancing stage {}/{} (at {:.0f}%)", stage + 1, stages,
              settings->SpeedChangeDatas[static_cast<size_t>(stage)].TargetPercent * 100.0f);
    } else {
        Write(lines_[4], "balancing: none");
    }
    for (int i = 0; i < kRaceLines; ++i) {
        const engine::Rect rect{24.0f, -24.0f - (i + 1) * kLineHeight, 520.0f, kLineHeight};
        debugger->DrawText(kLineNames[i], rect, Anchors::TopLeft, lines_[static_cast<size_t>(i)].data(), kLineColor,
                           kLineSize, engine::FontStyle::Normal);
    }
}

}  // namespace Vorn::Utility::Debugger
