/*
 * Keeps a queue of resting copies per kind and hands them out oldest first, making a new one when
 * a queue runs dry. Initialize fills the queues from the table and must come before requests and
 * claims. Copies return through the GoBackToPool overloads, which PoolElement's OnDisable calls
 * for kinds that return on deactivation. The counts in stock_ size the queues and the moved list.
 * At a level's end or restart, ResetPool gathers the moved copies and switches them off.
 */
#include "game/pooling/pooling_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_types.h"
#include "game/pooling/pool_element.h"
#include "game/pooling/scriptable_pooling.h"

namespace Vorn::Managers {

using Pool::PoolElement;

namespace {

const engine::Quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

PoolElement& ElementOf(engine::GameObject& copy) {
    if (PoolElement* element = copy.GetComponent<PoolElement>()) return *element;
    throw engine::NullReferenceError("pooled object '" + copy.name() + "' has no PoolElement");
}

}  // namespace

engine::Transform& PoolingManager::RestingParent() const { return poolParent.Checked().transform(); }

Pool::PoolQueue& PoolingManager::QueueOf(PoolID poolId) {
    auto found = objectPools.find(poolId);
    if (found == objectPools.end()) {
        throw engine::KeyError(fmt::format("no pool queue for kind {}", PoolIdName(poolId)));
    }
    return found->second;
}

void PoolingManager::Initialize() {
    if (!poolingData) throw engine::NullReferenceError("the pooling manager has no pool table");
    engine::Transform& parent = RestingParent();
    for (size_t k = 0; k < poolingData->poolObjects.size(); ++k) {
        const Pool::PoolObject& kind = poolingData->poolObjects[k];
        const auto id = static_cast<PoolID>(k);
        auto [queue, added] = objectPools.try_emplace(id);
        if (!added) throw engine::KeyError(fmt::format("pool kind {} is already present", k));
        // A negative count is taken as none; cast straight to size_t, -1 would become a huge
        // number of copies.
        const size_t count = static_cast<size_t>(std::max(0, kind.objectCount));
        queue->second.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            engine::GameObject& copy = engine::Instantiate(kind.objectTemplate, &parent);
            // Switched off before Initialize sets goBackOnDisable, so that OnDisable does not
            // queue the copy. In the other order a returning kind would be queued there and again
            // by emplace_back below, and one copy could be handed out twice.
            copy.SetActive(false);
            ElementOf(copy).Initialize(kind.goBackOnDisable, id);
            queue->second.emplace_back(&copy);
        }
        Stock& stock = stock_[id];
        stock.made += count;
        stock.bootCount = count;
    }
    ReserveRoom();
    Events::EventManager& events = MainManager::Instance()->EventManager();
    using Cb = Events::EventManager::SimpleCallback;
    events.Register(EventTypes::LevelRestart, Cb(this, &PoolingManager::ResetPool), false);
    events.Register(EventTypes::LevelFinish, Cb(this, &PoolingManager::ResetPool), false);
}

// Pops from the front until a live copy turns up: with a destroyed copy, A and B resting, the
// first is dropped, A is returned and B stays. A copy made here goes straight to the caller, not
// through the queue. Activation is left to the callers, once the pose and any scale are set.
engine::GameObject* PoolingManager::TakeOrCreate(PoolID poolId, const engine::Vec3& position,
                                                 const engine::Quat& rotation) {
    // Creates an empty queue for a kind that has none, so a request made before Initialize would
    // cause Initialize to throw its KeyError on reaching that kind.
    auto& queue = objectPools[poolId];
    // A copy destroyed while it rested (by a scene it was wrongly left in) is dropped, not handed out.
    while (!queue.empty()) {
        engine::GameObject* copy = queue.front().Get();
        queue.pop_front();
        if (!copy) continue;
        copy->transform().SetPositionAndRotation(position, rotation);
        return copy;
    }
    const Pool::PoolObject* kind = KindOf(poolId);
    if (!kind) {
        throw engine::KeyError(fmt::format("no pool entry named '{}' to make a copy of kind {}",
                                           PoolIdName(poolId), static_cast<int32_t>(poolId)));
    }
    if (!kind->objectTemplate) return nullptr;
    // Kinds' templates are registered under their pool names.
    engine::GameObject& copy =
        engine::Instantiate(engine::Templates::Get(kind->poolName), position, rotation);
    copy.transform().SetParent(&RestingParent(), true);
    ElementOf(copy).Initialize(kind->goBackOnDisable, poolId);
    ++stock_[poolId].made;
    return &copy;
}

const Pool::PoolObject* PoolingManager::KindOf(PoolID poolId) const {
    if (!poolingData) return nullptr;
    const std::string_view name = PoolIdName(poolId);
    for (const Pool::PoolObject& entry : poolingData->poolObjects) {
        if (entry.poolName == name) return &entry;
    }
    return nullptr;
}

// The total covers copies handed out as well as resting ones. With 12 made, 4 of them resting, and
// a total of 15, it reserves 4 + 3 = 7 slots and adds 3 copies.
void PoolingManager::MakeUpTo(PoolID poolId, size_t total) {
    const Pool::PoolObject* kind = KindOf(poolId);
    if (!kind || !kind->objectTemplate) return;
    Pool::PoolQueue& queue = QueueOf(poolId);
    Stock& stock = stock_[poolId];
    if (stock.made >= total) return;
    queue.reserve(queue.size() + (total - stock.made));
    engine::Transform& parent = RestingParent();
    while (stock.made < total) {
        engine::GameObject& copy = engine::Instantiate(kind->objectTemplate, &parent);
        copy.SetActive(false);
        ElementOf(copy).Initialize(kind->goBackOnDisable, poolId);
        queue.emplace_back(&copy);
        ++stock.made;
    }
}

// The moved list needs no more room than the number of copies made, because listedAsMoved keeps a
// copy from being listed twice. Copies made on demand later do not pass through here; the
// containers then grow as they fill.
void PoolingManager::ReserveRoom() {
    size_t made = 0;
    for (auto& [id, stock] : stock_) {
        made += stock.made;
        // Every copy of the kind may rest at once.
        if (auto found = objectPools.find(id); found != objectPools.end()) found->second.reserve(stock.made);
    }
    // Room for every copy to be moved in a level.
    parentsChangedPoolObjects.reserve(made);
}

// Claims add up, and copies already made on demand count towards them: with 10 at boot, 2 made
// since and a first claim of 4, the target is 14 and 2 more are made. Claiming again after a
// release of the same size makes nothing, since the made count does not go down.
void PoolingManager::Claim(PoolID poolId, size_t copies) {
    if (copies == 0 || objectPools.find(poolId) == objectPools.end()) return;
    const Pool::PoolObject* kind = KindOf(poolId);
    if (!kind || !kind->objectTemplate) return;
    Stock& stock = stock_[poolId];
    stock.claimed += copies;
    MakeUpTo(poolId, stock.bootCount + stock.claimed);
    ReserveRoom();
}

void PoolingManager::Release(PoolID poolId, size_t copies) {
    auto found = stock_.find(poolId);
    if (found == stock_.end()) return;
    // Capped so that the unsigned count cannot wrap: giving back 5 when 3 are claimed leaves 0.
    found->second.claimed -= std::min(copies, found->second.claimed);
}

engine::GameObject* PoolingManager::GetObjectById(PoolID poolId, const engine::Vec3& position,
                                                  const engine::Quat& rotation) {
    engine::GameObject* copy = TakeOrCreate(poolId, position, rotation);
    if (copy) copy->SetActive(true);
    return copy;
}

engine::GameObject* PoolingManager::GetObjectById(PoolID poolId) {
    return GetObjectById(poolId, engine::Vec3(0.0f), kNoRotation);
}

engine::GameObject* PoolingManager::GetObjectById(PoolID poolId, const engine::Transform& objectTransform) {
    return GetObjectById(poolId, objectTransform.position(), objectTransform.rotation());
}

engine::GameObject* PoolingManager::GetObjectById(PoolID poolId, const engine::Vec3& position) {
    return GetObjectById(poolId, position, kNoRotation);
}

engine::GameObject* PoolingManager::GetObjectById(PoolID poolId, const engine::Vec3& position,
                                                  const engine::Quat& rotation,
                                                  const engine::Vec3& targetScale) {
    engine::GameObject* copy = TakeOrCreate(poolId, position, rotation);
    if (!copy) return nullptr;
    copy->transform().SetLocalScale(targetScale);
    copy->SetActive(true);
    return copy;
}

engine::GameObject* PoolingManager::GetParticleById(PoolID poolId, const engine::Vec3& position,
                                                    const engine::Vec3& targetScale,
                                                    const engine::Transform* parentInfo) {
    engine::GameObject* copy = GetObjectById(poolId, position, kNoRotation, targetScale);
    if (!copy) return nullptr;
    // PoolElement reports this move, so the copy joins the moved list and ResetPool can fetch it
    // before the level's objects go.
    if (parentInfo) copy->transform().SetParent(parentInfo->parent(), true);
    auto* effect = copy->GetComponent<engine::ParticleSystem>();
    if (!effect) {
        throw engine::NullReferenceError("pooled object '" + copy->name() + "' has no ParticleSystem");
    }
    effect->Play();
    return copy;
}

engine::GameObject* PoolingManager::GetParticleById(PoolID poolId, const engine::Transform& referance) {
    return GetParticleById(poolId, referance.position(), engine::Vec3(1.0f), nullptr);
}

engine::GameObject* PoolingManager::GetParticleById(PoolID poolId, const engine::Transform& referance,
                                                    const engine::Vec3& targetScale) {
    return GetParticleById(poolId, referance.position(), targetScale, nullptr);
}

// The parent is left as it is, so a copy can be queued while it still hangs under a level object;
// ResetPool brings it home.
void PoolingManager::GoBackToPool(PoolElement& elementToGoBackToPool) {
    QueueOf(elementToGoBackToPool.PoolId()).emplace_back(&elementToGoBackToPool.gameObject());
}

void PoolingManager::GoBackToPool(engine::GameObject& poolObject) {
    PoolElement& element = ElementOf(poolObject);
    // Looked up before the move, so an unknown kind throws with the object's parent unchanged.
    auto& queue = QueueOf(element.PoolId());
    poolObject.transform().SetParent(&RestingParent(), true);
    queue.emplace_back(&poolObject);
}

void PoolingManager::GoBackToPool(PoolID poolId, engine::GameObject& objectToAddPool) {
    auto& queue = QueueOf(poolId);
    objectToAddPool.SetActive(false);
    queue.emplace_back(&objectToAddPool);
}

void PoolingManager::PoolElementParentChanged(PoolElement& parentChangedObject) {
    // A copy handed out again and again is listed once until the reset brings it back.
    if (parentChangedObject.listedAsMoved) return;
    parentChangedObject.listedAsMoved = true;
    parentsChangedPoolObjects.emplace_back(&parentChangedObject);
}

// Copies are brought home first, because the search that follows covers only what sits under the
// resting parent. Deactivating them then lets kinds that return on deactivation queue themselves
// through OnDisable.
void PoolingManager::ResetPool(Events::EventArgs*) {
    engine::Transform& parent = RestingParent();
    for (const auto& moved : parentsChangedPoolObjects) {
        if (PoolElement* element = moved.Get()) {
            element->listedAsMoved = false;
            // This raises OnTransformParentChanged, but PoolElement ignores the resting parent, so
            // nothing is added to the list while it is being walked.
            element->transform().SetParent(&parent, true);
        }
    }
    parentsChangedPoolObjects.clear();
    for (PoolElement* element : parent.gameObject().GetComponentsInChildren<PoolElement>(false)) {
        element->gameObject().SetActive(false);
    }
}

void PoolingManager::OnPoolElementDestroyed(PoolElement& destroyedPoolElement) {
    engine::Log::Info("element Destroyed : {} ({})", destroyedPoolElement.DisplayName(),
                      destroyedPoolElement.TypeName());
}

engine::GameObject* PoolingManager::GetTestObject() { return GetObjectById(testPoolId); }

// Counts queue entries, so a copy destroyed while resting is included until TakeOrCreate drops it.
size_t PoolingManager::QueuedCount(PoolID poolId) const {
    auto found = objectPools.find(poolId);
    return found == objectPools.end() ? 0 : found->second.size();
}

size_t PoolingManager::MadeCount(PoolID poolId) const {
    auto found = stock_.find(poolId);
    return found == stock_.end() ? 0 : found->second.made;
}

}  // namespace Vorn::Managers
