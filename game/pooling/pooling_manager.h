#pragma once
// PoolingManager: pre-made, inactive copies of the objects shown often and briefly (flying coins,
// sparks, pickup bursts), so that the race never has to instantiate. A request takes the oldest
// resting copy of its kind and creates one only when the kind has run dry; nothing is ever destroyed
// by the pool and a queue has no upper bound. Copies moved under level objects are brought back under
// the resting parent when a level ends or restarts, before the level scene that holds them goes.
#include <deque>
#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "game/pooling/pool_ids.h"

namespace engine {
class Transform;
}

namespace Vorn::Managers::Events {
class EventArgs;
}

namespace Vorn::Managers::Pool {
class PoolElement;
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
    std::map<PoolID, std::deque<engine::Ref<engine::GameObject>>> objectPools;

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

private:
    engine::GameObject* TakeOrCreate(PoolID poolId, const engine::Vec3& position,
                                     const engine::Quat& rotation);
    std::deque<engine::Ref<engine::GameObject>>& QueueOf(PoolID poolId);
    engine::Transform& RestingParent() const;
};

}  // namespace Vorn::Managers
