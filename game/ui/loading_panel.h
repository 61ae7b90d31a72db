#pragma once
// LoadingPanel: the loading screen that covers a level exchange. Each showing draws a background at
// random and fills a short bar; the end of the fill is what raises LevelFinish (after a win) or
// LevelRestart (after a restart).
#include <vector>

#include "engine/core/ref.h"
#include "engine/sched/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites/sprite.h"
#include "game/ui/looney_toons_script.h"
#include "game/ui/panel_manager.h"

namespace Vorn::Managers::Menu {

class LoadingPanel : public PanelManager {
public:
    static constexpr float kFillSeconds = 0.2f;

    engine::Ref<LooneyToonsScript> looneyToons;  // a ready alternative to the bar; not used
    engine::Ref<engine::Image> ProgressImage;
    engine::Ref<engine::Image> BgImage;
    std::vector<engine::SpritePtr> BgSprites;  // at least one
    engine::Tween progressTween;

    // At boot the bar fills once and the panel then fades out, uncovering the game panel.
    void Initialize() override;
    void Appear(Events::EventArgs* args) override;
    void Disappear() override;
    // Switches the object off at once.
    void Close();

private:
    void FillBar(engine::TweenCallback onFilled);

    bool levelFinish_ = false;
    // From a load's start until the level has come and the panel goes.
    bool loading_ = false;
};

}  // namespace Vorn::Managers::Menu
