#pragma once
// Chapter: a run of stations along one drawn path of the map, the last usually a boss.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"
#include "engine/core/ref.h"
#include "game/levels/chapter_level.h"
#include "game/levels/progress_controller.h"

namespace Vorn::LevelSystem {

class Chapter : public engine::Behaviour {
public:
    std::string chapterName;
    std::vector<engine::Ref<ChapterLevel>> levels;
    engine::Ref<Vellox::Menu::ProgressController> progressController;

    int32_t LevelCount() const { return static_cast<int32_t>(levels.size()); }
    int32_t CurrentLevel() const { return _currentLevel; }
    bool HaveProgression() const { return _haveProgression; }

    void Initialize();
    void SetCurrentChapter(int32_t chapterLevelIndex);
    void SetLevelStatus(int32_t level, bool animateLevelPassing);
    void CompleteChapter(bool animate);
    void Lock();
    void CompleteCurrentLevel(std::function<void()> onComplete = {});
    // The station at `index` wrapped into the chapter; none for a chapter without stations.
    ChapterLevel* GetLevel(int32_t index) const;

    // Tools of the map's content: the active stations below, and their names and boss colour keys.
    void FindLevels();
    void UpdateLevels(engine::Color bossColor, const engine::AnimationCurve& bossInterpolation);
    // Names the stations "Level <n>" from `firstNumber` on, in the numbering of every other panel, a
    // boss station with "Boss" on a second line. Takes effect at the stations' next Initialize.
    void NumberStations(int32_t firstNumber);

private:
    ChapterLevel& Station(int32_t index) const;

    int32_t _currentLevel = 0;
    bool _haveProgression = false;
};

// Wraps `value` into 0..count the way the map has always done: a floating-point repeat, clamped and
// truncated.
int32_t WrapStation(int32_t value, int32_t count);

}  // namespace Vorn::LevelSystem
