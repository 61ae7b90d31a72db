#include "game/levels/chapters_controller.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/sched/observable.h"
#include "game/core/main_manager.h"
#include "game/levels/main_menu_controller.h"
#include "game/ui/game_panel.h"
#include "game/ui/main_menu.h"
#include "game/ui/menu_manager.h"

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
    // The play button held back during a step is the one the controls start the next race with.
    if (Kavrel::Menu::MainMenu* mainMenu = Vorn::Managers::MainMenuController::Current().MainMenu()) {
        if (mainMenu->playButton) mainMenu->SetPlayButton(true);
    }
}

void ChaptersController::Initialize() {
    _chapterIndex = engine::Prefs::GetInt("Chapter", 0);
    _chapterLevelIndex = engine::Prefs::GetInt("ChapterLevel", 0);
    const int32_t level = engine::Prefs::GetInt("Level", 0);
    Chapter& current = ChapterAt(_chapterIndex);
    // The map is first shown at counter 2, on the first station.
    const int32_t target = WrapStation(level - 2, current.LevelCount());
    engine::Prefs::SetInt("ChapterLevel", target);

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
    for (Chapter* chapter : gameObject().GetComponentsInChildren<Chapter>(true)) chapters.emplace_back(chapter);
}

}  // namespace Vorn::LevelSystem
