#pragma once
// ChaptersController: the chapter map's state: which chapter and station are current, worked out from
// the saved level counter, and the animated step after a won race.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/sched/subscription.h"
#include "game/core/initializable.h"
#include "game/levels/chapter.h"
#include "game/levels/scene_reference.h"

namespace Vorn::LevelSystem {

class ChaptersController : public engine::Behaviour, public IInitializable {
public:
    std::vector<engine::Ref<Chapter>> chapters;
    float progressionStartDelay = 0.3f;

    int32_t ChapterLevelIndex() const { return _chapterLevelIndex; }
    int32_t ChapterIndex() const { return _chapterIndex; }

    void Initialize() override;
    void CompleteChapter();
    ChapterLevel* GetCurrentLevel() const;
    const Vorn::Utility::SceneReference* GetCurrentLevelScene() const;
    // A tool of the map's content: every chapter below, inactive ones included.
    void GetChapters();
    // Names every chapter's stations in the numbering of the other panels, from the level counter.
    void NumberStations(int32_t levelCounter);

private:
    Chapter& ChapterAt(int32_t index) const;
    // The saved index under `key`, or the nearest one of `count` places (saved back and logged).
    static int32_t ReadPlace(const char* key, int32_t count, const char* what);
    static void OpenMapControls();

    int32_t _chapterIndex = 0;
    int32_t _chapterLevelIndex = 0;
    engine::Subscription progressionTimer;
};

}  // namespace Vorn::LevelSystem
