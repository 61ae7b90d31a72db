#include "game/ui/player_race_info_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/find_objects.h"
#include "engine/core/time.h"
#include "engine/spline/spline_computer.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_args.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"
#include "game/race/win_check.h"
#include "game/ui/saved_level.h"

namespace {
// The speed shown is three times the car's, eased toward its target at this rate per second.
constexpr float kSpeedShownFactor = 3.0f;
constexpr float kSpeedEaseRate = 3.0f;
// The player reads 100 percent this much of the track before the finish line.
constexpr float kFinishLead = 0.01f;

// Formatted on the stack: the display rewrites these texts every frame and every physics step.
void ShowNumber(engine::Text& text, long long value, const char* suffix = "") {
    char buffer[32];
    const auto written = fmt::format_to_n(buffer, sizeof(buffer), "{}{}", value, suffix);
    text.SetText(std::string_view(buffer, written.size));
}
}  // namespace

void PlayerRaceInfoUI::Initialize() {
    PanelManager::Initialize();
    const int32_t counter = Vorn::Managers::Menu::SavedLevelCounter();
    levelText.Checked().SetText(Vorn::Managers::Menu::RaceLevelLabel(counter));

    using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
    Vorn::Managers::Events::EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    events.Register(EventTypes::LevelLoaded, Callback(this, &PlayerRaceInfoUI::LevelLoaded), true);
    events.Register(EventTypes::PlayerSpeed, Callback(this, &PlayerRaceInfoUI::PlayerCarSpeed), true);
    events.Register(EventTypes::PlayerPlacement, Callback(this, &PlayerRaceInfoUI::PlayerPlacement), true);
    events.Register(EventTypes::PlayerNosValue, Callback(this, &PlayerRaceInfoUI::PlayerNosValue), true);
    events.Register(EventTypes::LevelSuccess, Callback(this, &PlayerRaceInfoUI::OnLevelSuccess), true);
    GetFinishObjectPercent();
    GameClassesReferences& level = GameClassesReferences::Instance.Checked();
    playerDriverInfo = level.PlayerComponentInfos.Checked().PlayerDriverInfo.Checked();
    events.Register(EventTypes::LevelStart, Callback(this, &PlayerRaceInfoUI::LevelStart), true);
}

void PlayerRaceInfoUI::GetFinishObjectPercent() {
    // The display's own level first: while levels are exchanged, the one being left may still be loaded.
    const engine::GameObject* level = &gameObject();
    while (level->parent()) level = level->parent();
    WinCheck* finish = level->GetComponentInChildren<WinCheck>();
    if (!finish) finish = engine::FindObjectOfType<WinCheck>();
    if (!finish)
        throw engine::NullReferenceError("the race display finds no finish line in the loaded scenes");
    const engine::SplineComputer& track = GameClassesReferences::Instance.Checked().TrackSpline.Checked();
    engine::SplineSample sample;
    track.Project(finish->transform().position(), sample);
    finishObjectPercent = static_cast<float>(sample.percent) - kFinishLead;
}

void PlayerRaceInfoUI::LevelStart(EventArgs*) { init = true; }

void PlayerRaceInfoUI::Update() {
    if (!init) return;
    const DriverInfo& player = playerDriverInfo.Checked();
    playerPercent = player.SplineInfos ? static_cast<float>(player.SplineInfos->percent) : 0.0f;
    // A finish line at the very start of the track has no way to go: the race reads as done.
    float progress = finishObjectPercent > 0.0f ? playerPercent / finishObjectPercent * 100.0f : 100.0f;
    progress = std::clamp(std::isnan(progress) ? 0.0f : progress, 0.0f, 100.0f);
    ShowNumber(progressText.Checked(), static_cast<long long>(std::floor(progress + 0.5f)), "%");
}

void PlayerRaceInfoUI::PlayerCarSpeed(EventArgs* args) {
    auto* speed = dynamic_cast<Vorn::Managers::Events::FloatArgs*>(args);
    if (!speed) return;
    const float k = std::clamp(kSpeedEaseRate * engine::Time::deltaTime(), 0.0f, 1.0f);
    speedValue += (kSpeedShownFactor * speed->value - speedValue) * k;
    // Truncated toward zero; a value beyond any integer (a broken speed) shows as 0 rather than overflow.
    const float shown = std::trunc(speedValue);
    ShowNumber(speedText.Checked(), std::fabs(shown) < 1e15f ? static_cast<long long>(shown) : 0);
}

void PlayerRaceInfoUI::PlayerPlacement(EventArgs* args) {
    if (auto* place = dynamic_cast<Vorn::Managers::Events::StringArgs*>(args)) {
        placementText.Checked().SetText(place->value);
    }
}

void PlayerRaceInfoUI::PlayerNosValue(EventArgs* args) {
    if (auto* nos = dynamic_cast<Vorn::Managers::Events::FloatArgs*>(args))
        nosProgress.Checked().SetFill(nos->value);
}

void PlayerRaceInfoUI::LevelLoaded(EventArgs*) {
    speedValue = 0.0f;
    speedText.Checked().SetText("0");
    placementText.Checked().SetText("7th");
}

void PlayerRaceInfoUI::OnLevelSuccess(EventArgs*) { Disappear(); }
