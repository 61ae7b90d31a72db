/*
 * Adds NOS when the player touches the canister, then blocks it until a timer restores it. Start
 * installs the layer filter, so Interact receives only colliders on those layers and adds its own
 * tag check. canCollect gates the cycle: Collected clears it and the timer in Refresh sets it
 * again.
 */
#include "game/race/nos_collectable.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/sched/observable.h"
#include "game/core/game_classes_references.h"
#include "game/core/main_manager.h"
#include "game/pooling/pooling_manager.h"
#include "game/race/player_component_infos.h"
#include "game/race/player_speed_controller.h"

namespace Vellox {

void NosCollectable::Start() { Setup(layers); }

void NosCollectable::Interact(engine::Collider& other) {
    // Without the canCollect test, a car re-entering during the wait would be paid again.
    if (!canCollect || other.gameObject().tag() != "Player") return;
    GameClassesReferences::Instance.Checked()
        .PlayerComponentInfos.Checked()
        .PlayerSpeedController.Checked()
        .AddNos(nosAmount);
    Collected();
}

void NosCollectable::Collected() {
    // Must come before Refresh, which returns without starting its timer while canCollect is true.
    canCollect = false;
    if (engine::GameObject* full = original.Get()) full->SetActive(false);
    if (engine::GameObject* shown = ghost.Get()) shown->SetActive(true);
    if (engine::AudioSource* source = sound.Get()) source->Play();
    if (haveVfx) {
        // The offset is along world up: with 1.0, a canister at (3, 0, 40) gets its effect at (3,
        // 1, 40).
        const engine::Vec3 at = transform().position() + engine::Vec3(0.0f, offset, 0.0f);
        Vorn::Managers::MainManager::Instance()->PoolingManager()->GetObjectById(vfxId, at);
    }
    Refresh();
}

void NosCollectable::Refresh() {
    if (canCollect) return;
    refreshTimer.Dispose();
    refreshTimer = engine::Observable::Timer(refreshTime, [this] {
                       canCollect = true;
                       if (engine::GameObject* full = original.Get()) full->SetActive(true);
                       if (engine::GameObject* shown = ghost.Get()) shown->SetActive(false);
                   }).AddTo(*this);
}

}  // namespace Vellox
