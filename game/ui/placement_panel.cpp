#include "game/ui/placement_panel.h"

#include "engine/core/errors.h"
#include "engine/core/random.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"

namespace {
// The table's places are decorated as a podium down to this one.
constexpr int32_t kLastPodiumPlace = 3;
// The hundredths shown after a row's seconds are made up, drawn from 10..98.
constexpr int kHundredthsMin = 10;
constexpr int kHundredthsEnd = 99;

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) object.Checked().SetActive(active);
}
}  // namespace

void PlacementRankPanel::SetPanel(const std::string& name, const std::string& time) {
    Name.Checked().SetText(name);
    Time.Checked().SetText(time);
}

void PlacementPanel::Initialize() {
    PanelManager::Initialize();
    using Callback = Vorn::Managers::Events::EventManager::SimpleCallback;
    Vorn::Managers::Events::EventManager& events = Vorn::Managers::MainManager::Instance()->EventManager();
    events.Register(EventTypes::LevelSuccess, Callback(this, &PlacementPanel::LevelSuccess), false);
    events.Register(EventTypes::LevelLoaded, Callback(this, &PlacementPanel::ClosePanel), false);
    events.Register(EventTypes::PlacementUIOpen, Callback(this, &PlacementPanel::PlacementUIOpen), false);
}

void PlacementPanel::LevelSuccess(EventArgs*) {
    const DriverInfo& player =
        GameClassesReferences::Instance.Checked().PlayerComponentInfos.Checked().PlayerDriverInfo.Checked();
    PlayerRank = player.Placement;
    PlayerTime = player.Time;
}

void PlacementPanel::PlacementUIOpen(EventArgs*) {
    SetPanel(PlayerRank, PlayerTime);
    Appear(nullptr);
}

void PlacementPanel::ClosePanel(EventArgs*) {
    // Invisible at once; the object stays on and the touch flags stay as they are.
    StopAppearDisappearRoutine();
    canvasGroup.Checked().SetAlpha(0.0f);
}

void PlacementPanel::SetWinLose(int32_t playerRank) {
    PlayerRank = playerRank;
    const bool podium = playerRank <= kLastPodiumPlace;
    SetAll(WinObject, podium);
    SetAll(LoseObject, !podium);
}

void PlacementPanel::SetPanel(int32_t playerRank, int32_t playerTime) {
    if (Names.empty())
        throw engine::InvalidOperationError("the placement panel has no names for the opponents");
    const int64_t names = static_cast<int64_t>(Names.size());
    const int64_t start = engine::Random::Range(0, static_cast<int>(names));
    SetWinLose(playerRank);
    const int64_t playerRow = int64_t(playerRank) - 1;
    for (size_t row = 0; row < PlacementRankPanels.size(); ++row) {
        const int64_t i = static_cast<int64_t>(row);
        std::string name;
        int64_t seconds;
        if (i == playerRow) {
            name = std::to_string(playerRank) + ".YOU";
            seconds = playerTime;
        } else {
            // The name index moves on with every row, the player's included.
            name = std::to_string(i + 1) + "." + Names[static_cast<size_t>((start + 1 + i) % names)];
            seconds = i < playerRow ? playerTime - (playerRow - i) : playerTime + i + 1;
        }
        const int hundredths = engine::Random::Range(kHundredthsMin, kHundredthsEnd);
        PlacementRankPanels[row].Checked().SetPanel(
            name, "00." + std::to_string(seconds) + "." + std::to_string(hundredths));
    }
}
