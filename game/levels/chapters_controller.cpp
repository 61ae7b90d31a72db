#include "game/levels/chapters_controller.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/sched/observable.h"
#include "game/core/main_manager.h"
#include "game/levels/main_menu_controller.h"
#include "game/ui/game_panel.h"
#include "game/ui/main_menu.h"
#include "game/ui/menu_manager.h"
#include "game/ui/tutorial_panel.h"
#include "game/ui/saved_level.h"

namespace Vorn::LevelSystem {

Chapter& ChaptersController::ChapterAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= chapters.size()) {
        throw engine::IndexError("the map has no chapter " + std::to_string(index) + " (it has " +
                                 std::to_string(chapters.size()) + ")");
    }
    return chapters[static_cast<size_t>(index)].Checked();
}

void ChaptersController::OpenMapControls() {
    Vorn::Managers::MenuManager* menu = Vorn::Managers::MainManager::Instance()->MenuManager();
    if (!menu) throw engine::NullReferenceError("the chapter map has no menu to open its controls on");
    menu->GamePanel()->OpenMapObjects();
    // The map is no race: the hint of how to drive waits for the next one (a restart shows it again)
    // instead of lying over the map's buttons.
    if (TutorialPanel* tutorial = menu->tutorialPanel.Get()) tutorial->gameObject().SetActive(false);
    // The play button held back during a step is the one the controls start the next race with.
    if (Kavrel::Menu::MainMenu* mainMenu = Vorn::Managers::MainMenuController::Current().MainMenu()) {
        if (mainMenu->playButton) mainMenu->SetPlayButton(true);
    }
}

int32_t ChaptersController::ReadPlace(const char* key, int32_t count, const char* what) {
    const int32_t saved = engine::Prefs::GetInt(key, 0);
    if (count <= 0 || (saved >= 0 && saved < count)) return saved;
    // A damaged store or a map with fewer places than before: the nearest place there is.
    const int32_t repaired = saved < 0 ? 0 : count - 1;
    engine::Log::Error("the stored \"{}\" ({}) is outside the map's {} {}; it is read as {}", key,
                       engine::Prefs::Describe(key), count, what, repaired);
    engine::Prefs::SetInt(key, repaired);
    return repaired;
}

void ChaptersController::NumberStations(int32_t levelCounter) {
    // The map is first shown at counter 2, the first numbered level, on the first station of the
    // first chapter; every pass through all chapters numbers on from where the last one ended.
    int64_t total = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(chapters.size()); ++i) total += ChapterAt(i).LevelCount();
    if (total == 0) return;
    const int64_t number = std::max<int64_t>(Vorn::Managers::Menu::LevelNumber(levelCounter), 1);
    int64_t first = (number - 1) / total * total + 1;
    for (int32_t i = 0; i < static_cast<int32_t>(chapters.size()); ++i) {
        Chapter& chapter = ChapterAt(i);
        chapter.NumberStations(static_cast<int32_t>(std::min<int64_t>(first, INT32_MAX)));
        first += chapter.LevelCount();
    }
}

void ChaptersController::Initialize() {
    const int32_t chapterCount = static_cast<int32_t>(chapters.size());
    _chapterIndex = ReadPlace("Chapter", chapterCount, "chapters");
    Chapter& current = ChapterAt(_chapterIndex);
    const int32_t stations = current.LevelCount();
    _chapterLevelIndex = ReadPlace("ChapterLevel", stations, "stations of that chapter");
    const int32_t level = engine::Prefs::GetInt("Level", 0);
    // The map is first shown at counter 2, on the first station. The repeat may reach the station
    // count itself for counters far beyond what a float holds exactly; there is no such station.
    const int32_t target = std::min(WrapStation(level - 2, stations), std::max(stations - 1, 0));
    if (target != _chapterLevelIndex && _chapterLevelIndex + 1 >= stations) {
        // This step completes the chapter. Saved before it is shown, and both together, so that a
        // game closed during the step still finds itself in the next chapter.
        const int32_t next = _chapterIndex + 1 < chapterCount ? _chapterIndex + 1 : 0;
        engine::Prefs::SetInts({{"Chapter", next}, {"ChapterLevel", target}});
    } else {
        engine::Prefs::SetInt("ChapterLevel", target);
    }

    NumberStations(level);
    for (int32_t i = 0; i < static_cast<int32_t>(chapters.size()); ++i) {
        Chapter& chapter = ChapterAt(i);
        chapter.Initialize();
        if (i == _chapterIndex) chapter.SetCurrentChapter(_chapterLevelIndex);
        if (i > _chapterIndex) chapter.Lock();
        if (i < _chapterIndex) chapter.CompleteChapter(false);
    }

    if (target == _chapterLevelIndex) {
        OpenMapControls();
    } else {
        if (Kavrel::Menu::MainMenu* menu = Vorn::Managers::MainMenuController::Current().MainMenu()) {
            menu->SetPlayButton(false);
        }
        progressionTimer.Dispose();
        progressionTimer = engine::Observable::Timer(progressionStartDelay, [this] {
                               ChapterAt(_chapterIndex).CompleteCurrentLevel([] { OpenMapControls(); });
                           }).AddTo(*this);
    }
    _chapterLevelIndex = target;
}

void ChaptersController::CompleteChapter() {
    _chapterIndex += 1;
    if (_chapterIndex >= static_cast<int32_t>(chapters.size())) _chapterIndex = 0;
    _chapterLevelIndex = 0;
    engine::Prefs::SetInt("Chapter", _chapterIndex);
    engine::Prefs::SetInt("ChapterLevel", _chapterLevelIndex);
    ChapterAt(_chapterIndex).SetCurrentChapter(0);
}

ChapterLevel* ChaptersController::GetCurrentLevel() const {
    return ChapterAt(_chapterIndex).GetLevel(_chapterLevelIndex);
}

const Vorn::Utility::SceneReference* ChaptersController::GetCurrentLevelScene() const {
    const ChapterLevel* level = GetCurrentLevel();
    return level ? &level->data.scene : nullptr;
}

void ChaptersController::GetChapters() {
    chapters.clear();
    for (Chapter* chapter : gameObject().GetComponentsInChildren<Chapter>(true))
        chapters.emplace_back(chapter);
}

}  // namespace Vorn::LevelSystem
