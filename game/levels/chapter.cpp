/*
 * Keeps a row of stations and the drawn progress path in step with one index, _currentLevel.
 * SetCurrentChapter sets the index and restyles the stations to match; CompleteCurrentLevel
 * advances it by one, lets the path transition run, and then lights the next station or hands over
 * to the chapters controller after the last. NumberStations has to come before Initialize, because
 * the labels take their names there.
 */
#include "game/levels/chapter.h"

#include "engine/core/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/spline/spline_positioner.h"
#include "game/levels/chapters_controller.h"
#include "game/levels/main_menu_controller.h"

namespace Vorn::LevelSystem {

// Negative values wrap upwards: -1 of 5 gives floor(-0.2) = -1, so -1 + 5 = 4, and 7 of 5 gives 2.
// The upper clamp is count itself, so rounding of large values can return count, which is no valid
// index.
int32_t WrapStation(int32_t value, int32_t count) {
    const float t = static_cast<float>(value);
    const float n = static_cast<float>(count);
    const float repeated = t - std::floor(t / n) * n;
    return static_cast<int32_t>(std::clamp(repeated, 0.0f, n));
}

ChapterLevel& Chapter::Station(int32_t index) const {
    if (index < 0 || index >= LevelCount()) {
        throw engine::IndexError("chapter '" + chapterName + "' has no station " + std::to_string(index));
    }
    return levels[static_cast<size_t>(index)].Checked();
}

void Chapter::Initialize() {
    for (const auto& level : levels) level.Checked().Initialize();
}

void Chapter::SetCurrentChapter(int32_t chapterLevelIndex) {
    _currentLevel = chapterLevelIndex;
    // The same index / count fraction at which UpdateLevels places a station, so the progress ends
    // at the current one: station 2 of 5 is 0.4.
    progressController.Checked().SetProgress(static_cast<float>(chapterLevelIndex) / static_cast<float>(LevelCount()));
    gameObject().SetActive(true);
    SetLevelStatus(chapterLevelIndex, false);
}

void Chapter::SetLevelStatus(int32_t level, bool animateLevelPassing) {
    for (int32_t i = 0; i < LevelCount(); ++i) {
        if (i == level) {
            Station(i).SetCurrentLevel(animateLevelPassing);
        } else if (i < level) {
            // Only the station just passed may animate; with level 3, stations 0 and 1 change
            // without a label fade.
            Station(i).SetCompleted(animateLevelPassing && i == level - 1);
        } else {
            Station(i).SetLocked(false);
        }
    }
}

void Chapter::CompleteChapter(bool animate) {
    for (int32_t i = 0; i < LevelCount(); ++i) Station(i).SetCompleted(animate && i == LevelCount() - 1);
}

void Chapter::Lock() {
    for (int32_t i = 0; i < LevelCount(); ++i) Station(i).SetLocked(false);
}

void Chapter::CompleteCurrentLevel(std::function<void()> onComplete) {
    // A call during a running transition is dropped together with its onComplete, so one step
    // can't advance the index twice.
    if (_haveProgression) return;
    _haveProgression = true;
    Station(_currentLevel).SetCompleted(true);
    _currentLevel += 1;
    if (LevelCount() < _currentLevel) return;
    const float end = static_cast<float>(_currentLevel) / static_cast<float>(LevelCount());
    progressController.Checked().SetProgressTransition(end, [this, onComplete = std::move(onComplete)] {
        // Cleared before the callback, so onComplete already sees HaveProgression as false. It
        // also runs before the next station or chapter is shown.
        _haveProgression = false;
        if (onComplete) onComplete();
        if (_currentLevel == LevelCount()) {
            Vorn::Managers::MainMenuController::Current().ChaptersController().CompleteChapter();
        } else {
            ChapterLevel& next = Station(_currentLevel);
            next.Unlock();
            next.SetCurrentLevel(true);
        }
    });
}

ChapterLevel* Chapter::GetLevel(int32_t index) const {
    if (levels.empty()) return nullptr;
    // The wrap may return the count itself, hence the cap at the last station. The empty case has
    // to leave earlier, as the wrap divides by the count.
    return levels[static_cast<size_t>(std::min(WrapStation(index, LevelCount()), LevelCount() - 1))].Get();
}

void Chapter::FindLevels() {
    levels.clear();
    for (ChapterLevel* level : gameObject().GetComponentsInChildren<ChapterLevel>(false)) levels.emplace_back(level);
}

void Chapter::NumberStations(int32_t firstNumber) {
    for (int32_t i = 0; i < LevelCount(); ++i) {
        ChapterLevel& station = Station(i);
        // The controller can pass a first number already at the integer limit; the saturated sum
        // stays there instead of overflowing.
        station.data.levelName = "Level " + std::to_string(engine::Mathf::AddSaturated(firstNumber, i));
        if (station.isBossLevel) station.data.levelName += "\nBoss";
    }
}

void Chapter::UpdateLevels(engine::Color bossColor, const engine::AnimationCurve& bossInterpolation) {
    engine::PathGenerator& path = progressController.Checked().progressPath.Checked();
    path.ClearColorKeys();
    const int32_t n = LevelCount();
    NumberStations(1);
    for (int32_t i = 0; i < n; ++i) {
        ChapterLevel& station = Station(i);
        if (auto* positioner = station.GetComponent<engine::SplinePositioner>()) {
            // Stations sit at i / n, so the last of 5 is at 0.8 and the path runs on beyond it.
            positioner->SetPercent(static_cast<double>(i) / n);
        }
        if (station.isBossLevel) {
            engine::PathColorKey key;
            // The key spans one station either side of the boss, cut off at the path's ends: boss
            // 4 of 5 gets 0.6 to 1.0, boss 0 gets 0.0 to 0.2.
            key.from = std::clamp(static_cast<double>(i - 1) / n, 0.0, 1.0);
            key.to = std::clamp(static_cast<double>(i + 1) / n, 0.0, 1.0);
            path.AddColorKey(key);
        }
    }
    for (int k = 0; k < static_cast<int>(path.colorKeys().size()); ++k) {
        // This is a copy, so the changes count only once SetColorKey writes them back.
        engine::PathColorKey key = path.colorKeys()[static_cast<size_t>(k)];
        key.color = bossColor;
        key.interpolation = bossInterpolation;
        key.centerStart = 0.499f;
        key.centerEnd = 0.501f;
        path.SetColorKey(k, key);
    }
    path.Rebuild();
}

}  // namespace Vorn::LevelSystem
