/*
 * Holds a station's content and tuning values next to the calls that change its look. The owning
 * chapter writes the name into data and picks the state; the station itself keeps no record of
 * which state it is in, only the tweens that lead there.
 */
#pragma once
// ChapterLevel: one station of the chapter map: its label, its pointer marker and the effects that show
// it is the current one. A station is locked, current or completed.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/world_text.h"
#include "engine/sched/easing.h"
#include "engine/sched/tween.h"
#include "game/core/initializable.h"
#include "game/levels/scene_reference.h"

namespace Vorn::LevelSystem {

struct LevelData {
    std::string levelName;
    Vorn::Utility::SceneReference scene;
};

class ChapterLevel : public engine::Behaviour, public IInitializable {
public:
    static constexpr float kTextFadeSeconds = 0.5f;

    // The name reaches the label only through Initialize, so a later change needs another call.
    LevelData data;
    // Read by Chapter, which adds a second line to the name and a colour key on the path.
    bool isBossLevel = false;
    engine::Ref<engine::WorldText> levelText;
    engine::Ref<engine::GameObject> pointer;
    float completedPointerSize = 0.5f;
    float currentLevelPointerSize = 1.0f;
    float pointerAnimationTime = 0.5f;
    engine::Ease pointerUpEase = engine::Ease::OutSine;
    engine::Ease pointerDownEase = engine::Ease::OutSine;
    engine::Ref<engine::GameObject> clePoint;
    float cleAnimationDuration = 0.4f;
    engine::Ease cleShowEase = engine::Ease::OutBack;
    engine::Ease cleHideEase = engine::Ease::InBack;

    void Initialize() override;
    void SetCurrentLevel(bool animate);
    void SetCompleted(bool animatePopup);
    void SetLocked(bool animate);
    void Unlock();
    void ShowLevel(bool animate);
    void HideLevel(bool animate);
    void SetPointerSize(float size, float duration, engine::Ease ease);
    void SetCurrentLevelEffectsSize(float size, float duration, engine::Ease ease);

private:
    void SetTextAlpha(float alpha);

    // One handle per part, so restarting the pointer's scaling leaves a running label fade or
    // effects tween alone.
    engine::Tween _levelTween;
    engine::Tween _pointerTween;
    engine::Tween _cleTween;
};

}  // namespace Vorn::LevelSystem
