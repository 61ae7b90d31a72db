/*
 * Fills and opens the results table of a race. LevelSuccess stores the player's place and time,
 * and PlacementUIOpen later combines that place with the times of the race clock, so the success
 * event has to come first. SetPanel then fills the rows in order of place, and a level load hides
 * the table.
 */
#include "game/ui/placement_panel.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/find_objects.h"
#include "engine/core/random.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/race/driver_info.h"
#include "game/race/player_component_infos.h"

namespace {
// The table's places are decorated as a podium down to this one.
constexpr int32_t kLastPodiumPlace = 3;
// The longest time shown, 99:59.99: 99 minutes of 6000 hundredths each, plus 59.99 seconds.
constexpr long long kMostHundredths = 99LL * 6000 + 5999;

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects) object.Checked().SetActive(active);
}
}  // namespace

std::string FormatRaceTime(float seconds) {
    long long hundredths = 0;
    if (std::isfinite(seconds) && seconds > 0.0f) {
        // Rounds before splitting, so a carry reaches the minutes: 59.996 becomes 6000 hundredths
        // and prints as 1:00.00.
        const double scaled = std::floor(double(seconds) * 100.0 + 0.5);
        // Compared as a double, since converting a value too large for the integer type would be
        // undefined.
        hundredths = scaled >= double(kMostHundredths) ? kMostHundredths : static_cast<long long>(scaled);
    }
    return fmt::format("{}:{:02}.{:02}", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

void PlacementRankPanel::SetPanel(const std::string& name, const std::string& time, bool estimated) {
    Name.Checked().SetText(name);
    engine::Text& text = Time.Checked();
    text.SetText(time);
    text.SetColor(estimated ? EstimatedColor : FinishedColor);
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
    const auto* clock = engine::FindObjectOfType<Vorn::Managers::Menu::RaceClock>();
    if (!clock) throw engine::NullReferenceError("the results table finds no race clock in the level");
    SetPanel(PlayerRank, clock->PlayerTime(), clock->OpponentTimes());
    Appear(nullptr);
}

void PlacementPanel::ClosePanel(EventArgs*) {
    // Invisible at once; the object stays on and the touch flags stay as they are.
    StopAppearDisappearRoutine();
    // The fade is stopped first because a running fade-in would raise the alpha again in its next
    // step.
    canvasGroup.Checked().SetAlpha(0.0f);
}

void PlacementPanel::SetWinLose(int32_t playerRank) {
    PlayerRank = playerRank;
    const bool podium = playerRank <= kLastPodiumPlace;
    SetAll(WinObject, podium);
    SetAll(LoseObject, !podium);
}

void PlacementPanel::SetPanel(int32_t playerRank, RaceTime player, const std::vector<RaceTime>& opponents) {
    // Checked before the table is touched; with no names, the modulo below would divide by zero.
    if (Names.empty())
        throw engine::InvalidOperationError("the placement panel has no names for the opponents");
    const int64_t names = static_cast<int64_t>(Names.size());
    // Shifts the names by a random start, and the modulo wraps them: with 5 names and a start of
    // 3, row 0 takes index 4 and row 1 takes index 0.
    const int64_t start = engine::Random::Range(0, static_cast<int>(names));
    SetWinLose(playerRank);
    // Places count from 1 and rows from 0.
    const int64_t playerRow = int64_t(playerRank) - 1;
    size_t opponent = 0;
    for (size_t row = 0; row < PlacementRankPanels.size(); ++row) {
        const int64_t i = static_cast<int64_t>(row);
        PlacementRankPanel& panel = PlacementRankPanels[row].Checked();
        if (i == playerRow) {
            panel.SetPanel(std::to_string(playerRank) + ".YOU", FormatRaceTime(player.seconds),
                           !player.finished);
            continue;
        }
        // The name index moves on with every row, the player's included.
        const std::string name =
            std::to_string(i + 1) + "." + Names[static_cast<size_t>((start + 1 + i) % names)];
        // Opponents fill the rows around the player in the order given: with the player in place
        // 2, row 0 gets the first opponent and row 2 the second. Rows left over keep a name but
        // show no time.
        if (opponent < opponents.size()) {
            const RaceTime& time = opponents[opponent++];
            panel.SetPanel(name, FormatRaceTime(time.seconds), !time.finished);
        } else {
            panel.SetPanel(name, "", false);
        }
    }
}
