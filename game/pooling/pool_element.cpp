/*
 * Ties a pooled copy's engine callbacks to the pool held by MainManager. Deactivation queues the
 * copy again when its kind asks for that, except during shutdown, and a change of parent is
 * reported to the pool.
 */
#include "game/pooling/pool_element.h"

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/main_manager.h"
#include "game/pooling/pooling_manager.h"

namespace Vorn::Managers::Pool {

namespace {
PoolingManager& RegistryPool() { return MainManager::Instance()->poolingManager.Checked(); }
}  // namespace

void PoolElement::Initialize(bool gBackOnDisable, PoolID id) {
    goBackOnDisable = gBackOnDisable;
    poolId = id;
}

void PoolElement::GoBackToPool() { RegistryPool().GoBackToPool(*this); }

void PoolElement::Deactivator() { gameObject().SetActive(false); }

void PoolElement::OnDisable() {
    if (isApplicationQuitting || !goBackOnDisable) return;
    GoBackToPool();
}

void PoolElement::OnApplicationQuit() { isApplicationQuitting = true; }

void PoolElement::OnTransformParentChanged() {
    PoolingManager& pool = RegistryPool();
    // The pool's own moves back to the resting parent end here, so they are not listed as moves.
    if (transform().parent() == &pool.poolParent.Checked().transform()) return;
    pool.PoolElementParentChanged(*this);
}

}  // namespace Vorn::Managers::Pool
