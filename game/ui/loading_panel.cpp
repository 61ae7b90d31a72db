/*
 * Runs every showing through one bar fill, whose completion callback decides what follows: the
 * boot fill fades the panel out, a requested one raises a level event.
 */
#include "game/ui/loading_panel.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/ui_tweens.h"
#include "game/events/event_args.h"
#include "game/events/event_runner.h"

namespace Vorn::Managers::Menu {

void LoadingPanel::FillBar(engine::TweenCallback onFilled) {
    // Thrown before the picture, the bar or the running tween is touched.
    if (BgSprites.empty()) throw engine::IndexError("the loading panel has no background sprites");
    const int k = engine::Random::Range(0, static_cast<int>(BgSprites.size()));
    BgImage.Checked().SetSprite(BgSprites[static_cast<size_t>(k)]);
    // The old fill has to stop before the bar is reset, or two tweens would write the same fill
    // amount.
    progressTween.Kill(false);
    engine::Image& bar = ProgressImage.Checked();
    bar.SetFillAmount(0.0f);
    progressTween = engine::DOFillAmount(bar, 1.0f, kFillSeconds).OnComplete(std::move(onFilled));
}

void LoadingPanel::Initialize() {
    PanelManager::Initialize();
    FillBar([this] { Disappear(); });
}

void LoadingPanel::Appear(Events::EventArgs* args) {
    // One load at a time: a second request before the level has come (a double tap) is not another.
    if (loading_) return;
    // Null or another argument type leaves the flag as the last load set it.
    if (auto* flag = dynamic_cast<Events::BoolArgs*>(args)) levelFinish_ = flag->value;
    FillBar([this] {
        if (levelFinish_) {
            Events::EventRunner::LevelFinish();
        } else {
            Events::EventRunner::LevelRestart();
        }
    });
    // Set only after FillBar has returned, so a throw there does not lock out later loads.
    loading_ = true;
    PanelManager::Appear(args);
}

void LoadingPanel::Disappear() {
    loading_ = false;
    PanelManager::Disappear();
}

void LoadingPanel::Close() {
    loading_ = false;
    gameObject().SetActive(false);
}

}  // namespace Vorn::Managers::Menu
