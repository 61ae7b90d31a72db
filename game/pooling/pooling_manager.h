#pragma once
// PoolingManager: pre-made, inactive copies of the objects shown often and briefly (flying coins,
// sparks, pickup bursts), so that the race never has to instantiate. A request takes the oldest
// resting copy of its kind and creates one only when the kind has run dry; nothing is ever destroyed
// by the pool and a queue has no upper bound. Copies moved under level objects are brought back under
// the resting parent when a level ends or restarts, before the level scene that holds them goes.
// Users that know at load how many copies they may hold at once claim them (`Claim`), so that the copies
// are made then, not in the middle of a race.
#include <cstddef>
#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "game/pooling/pool_ids.h"
#include "game/pooling/pool_queue.h"

namespace engine {
class Transform;
}

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers::Pool {
class PoolElement;
class PoolObject;
class ScriptablePooling;
}  // namespace Vorn::Managers::Pool

namespace Vorn::Managers {

class PoolingManager : public engine::Behaviour {
public:
    // Designer-set.
    Pool::ScriptablePooling* poolingData = nullptr;
    engine::Ref<engine::GameObject> poolParent;
    PoolID testPoolId = PoolID::Currency;

    std::vector<engine::Ref<Pool::PoolElement>> parentsChangedPoolObjects;
    std::map<PoolID, Pool::PoolQueue> objectPools;

    // Makes every kind's boot copies and listens for level end and restart. A second call fails with
    // a KeyError at the first kind, before anything is made or registered.
    void Initialize();

    // Requests return the activated copy, or nullptr when the kind's table entry has no template.
    // A kind whose queue is empty and whose name no table entry carries is a KeyError.
    engine::GameObject* GetObjectById(PoolID poolId, const engine::Vec3& position,
                                      const engine::Quat& rotation);
    engine::GameObject* GetObjectById(PoolID poolId);
    engine::GameObject* GetObjectById(PoolID poolId, const engine::Transform& objectTransform);
    engine::GameObject* GetObjectById(PoolID poolId, const engine::Vec3& position);
    // The scale is set before activation, so the copy's first frame already has it.
    engine::GameObject* GetObjectById(PoolID poolId, const engine::Vec3& position,
                                      const engine::Quat& rotation, const engine::Vec3& targetScale);

    // Particle effects: the copy is placed and activated as above, then the particle system on its own
    // object is played (NullReferenceError when it has none). With `parentInfo` the copy is moved under
    // parentInfo's parent, keeping its world position.
    engine::GameObject* GetParticleById(PoolID poolId, const engine::Vec3& position,
                                        const engine::Vec3& targetScale, const engine::Transform* parentInfo);
    engine::GameObject* GetParticleById(PoolID poolId, const engine::Transform& referance);
    engine::GameObject* GetParticleById(PoolID poolId, const engine::Transform& referance,
                                        const engine::Vec3& targetScale);

    // Queues the element's object again; nothing else (its deactivation is under way).
    void GoBackToPool(Pool::PoolElement& elementToGoBackToPool);
    // Brings the object back under the resting parent and queues it; it stays active.
    void GoBackToPool(engine::GameObject& poolObject);
    // Deactivates the object and queues it under `poolId`.
    void GoBackToPool(PoolID poolId, engine::GameObject& objectToAddPool);

    void PoolElementParentChanged(Pool::PoolElement& parentChangedObject);
    // The handler of LevelRestart and LevelFinish.
    void ResetPool(Events::EventArgs* args);
    void OnPoolElementDestroyed(Pool::PoolElement& destroyedPoolElement);
    engine::GameObject* GetTestObject();

    // The resting copies of a kind (empty for a kind without a queue).
    size_t QueuedCount(PoolID poolId) const;
    // Every copy of a kind made so far, resting or handed out.
    size_t MadeCount(PoolID poolId) const;

    // A user that may hold up to `copies` copies of a kind at once claims them while it loads: the pool
    // makes resting copies until the kind has its boot count plus every claim, and keeps room for all
    // of them in its queue and its moved list, so that handing them out and taking them back allocates
    // nothing. `Release` gives a claim back when its user goes; copies already made stay. Kinds without
    // a queue (before Initialize) or without a template take no claim.
    void Claim(PoolID poolId, size_t copies);
    void Release(PoolID poolId, size_t copies);

private:
    engine::GameObject* TakeOrCreate(PoolID poolId, const engine::Vec3& position,
                                     const engine::Quat& rotation);
    Pool::PoolQueue& QueueOf(PoolID poolId);
    engine::Transform& RestingParent() const;
    // The table entry of a kind, by its name; nullptr when no entry carries it.
    const Pool::PoolObject* KindOf(PoolID poolId) const;
    // Makes resting copies of the kind until `total` exist.
    void MakeUpTo(PoolID poolId, size_t total);
    void ReserveRoom();

    struct Stock {
        size_t made = 0;     // copies made by this pool, never destroyed
        size_t bootCount = 0;
        size_t claimed = 0;
    };
    std::map<PoolID, Stock> stock_;
};

}  // namespace Vorn::Managers
