#pragma once
// PoolElement: the component on every pooled copy. It knows its kind, sends its copy back to the pool
// when the copy is deactivated (if the kind says so), and reports when a caller moves the copy out
// from under the pool's resting parent, so that the level-end reset can bring it back.
#include "engine/core/behaviour.h"
#include "game/pooling/pool_ids.h"

namespace Vorn::Managers::Pool {

class PoolElement : public engine::Behaviour {
public:
    PoolID poolId = PoolID::Currency;
    bool goBackOnDisable = false;
    // Set when the application quits, so that the deactivations of the shutdown return nothing.
    bool isApplicationQuitting = false;
    // On the pool's list of moved copies, until the level-end reset brings the copy back.
    bool listedAsMoved = false;

    PoolID PoolId() const { return poolId; }
    void SetPoolId(PoolID id) { poolId = id; }

    void Initialize(bool gBackOnDisable, PoolID id);
    void GoBackToPool();
    // For animation events and designer-bound callbacks.
    void Deactivator();

protected:
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnTransformParentChanged() override;
};

}  // namespace Vorn::Managers::Pool
