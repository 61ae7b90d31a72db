#include "game/vehicle/hit_vfx.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"
#include "engine/core/transform.h"
#include "engine/platform/haptics.h"
#include "engine/sched/observable.h"
#include "game/core/main_manager.h"
#include "game/pooling/pooling_manager.h"
#include "game/services/haptic_controller.h"
#include "game/vehicle/particle_group.h"

namespace {

// How long a released effect's last sparks get before the effect goes back to the pool.
constexpr float kReleaseSeconds = 1.0f;
// The effect is half its own size on a car.
constexpr float kEffectScale = 0.5f;
// Room kept from the start for the contacts of a crowded pack, and their points.
constexpr size_t kExpectedContacts = 8;
constexpr size_t kExpectedPoints = 16;
// Effects one car may hold at once: its contacts' and those released within the last second. Each car
// claims them from the pool as it loads, so that a field of any size finds them made.
constexpr size_t kClaimedEffects = 3;
// Released effects waiting for their second; contacts in a pack begin and end often.
constexpr size_t kExpectedReleases = 32;
// The tag of the player's car.
constexpr const char* kPlayerTag = "Player";
// First contact points closer than this (squared) are the same point.
constexpr float kSamePointSquare = 9.99999944e-11f;

}  // namespace

HitVfx::HitData::HitData(engine::Ref<engine::Collider> target,
                         std::vector<engine::ContactPoint> contactPoints,
                         std::shared_ptr<ParticleSystems> sparkleFX)
    : hitTarget(target), contactPoints_(std::move(contactPoints)), sparkleFX_(std::move(sparkleFX)) {}

void HitVfx::HitData::SetContactPoints(std::vector<engine::ContactPoint> contactPoints) {
    contactPoints_ = std::move(contactPoints);
}

void HitVfx::HitData::SwapContactPoints(std::vector<engine::ContactPoint>& contactPoints) {
    contactPoints_.swap(contactPoints);
}

void HitVfx::HitData::SetSparkleFX(std::shared_ptr<ParticleSystems> sparkleFX) {
    sparkleFX_ = std::move(sparkleFX);
}

engine::GameObject* HitVfx::HitData::Root() const {
    if (!sparkleFX_ || sparkleFX_->empty()) return nullptr;
    engine::ParticleSystem* first = sparkleFX_->front().Get();
    return first ? &first->gameObject() : nullptr;
}

void HitVfx::HitData::SetEmission(bool emit) {
    if (!sparkleFX_) return;
    for (const auto& ref : *sparkleFX_) {
        engine::ParticleSystem* system = ref.Get();
        if (!system) continue;
        system->emission.enabled = emit;
        // A copy that rested since its effect last ran may have been stopped.
        if (emit && !system->isPlaying()) system->Play(false);
    }
}

void HitVfx::HitData::UpdateSparkleFX(const engine::Vec3& position, const engine::Quat& rotation) {
    if (engine::GameObject* root = Root()) root->transform().SetPositionAndRotation(position, rotation);
}

bool HitVfx::HitData::operator==(const HitData& other) const {
    if (sparkleFX_ != other.sparkleFX_) return false;
    if (contactPoints_.empty() || other.contactPoints_.empty()) {
        return contactPoints_.empty() && other.contactPoints_.empty();
    }
    const engine::Vec3 d = contactPoints_.front().point - other.contactPoints_.front().point;
    return d.x * d.x + d.y * d.y + d.z * d.z < kSamePointSquare;
}

size_t HitVfx::HitData::Hash() const {
    size_t h = std::hash<const ParticleSystems*>()(sparkleFX_.get());
    if (contactPoints_.empty()) return h;
    const engine::Vec3& p = contactPoints_.front().point;
    const std::hash<float> hf;
    const auto z = static_cast<int64_t>(hf(p.z));
    h ^= hf(p.x) ^ (hf(p.y) << 2) ^ static_cast<size_t>(z >> 2);
    return h;
}

bool HitVfx::Listens(const engine::Collision& collision) const {
    const engine::GameObject* other = collision.gameObject.Get();
    return other && collisionLayer.Contains(other->layer());
}

void HitVfx::OnCollisionEnter(const engine::Collision& collision) {
    if (!Listens(collision)) return;
    // Only the player's own car knocks the player's hands; every car of the field makes sparks. The
    // player's car sees each of its contacts itself, so each one knocks once.
    if (gameObject().CompareTag(kPlayerTag)) {
        if (Vorn::Utility::HapticController* haptics = Vorn::Utility::HapticController::Instance()) {
            haptics->Vibrate(engine::HapticPreset::Failure);
        }
    }
    UpdateHitDataList(collision);
}

void HitVfx::OnCollisionStay(const engine::Collision& collision) {
    if (Listens(collision)) UpdateHitDataList(collision);
}

void HitVfx::OnCollisionExit(const engine::Collision& collision) {
    if (Listens(collision)) RemoveHitDataList(collision);
}

void HitVfx::UpdateHitDataList(const engine::Collision& collision) {
    keptPoints.clear();
    for (const engine::ContactPoint& contact : collision.contacts) {
        if (contact.separation < contactPointThreshold) keptPoints.push_back(contact);
    }
    if (keptPoints.empty()) return;

    for (HitData& entry : hitDatas) {
        if (entry.hitTarget == collision.collider) {
            entry.SwapContactPoints(keptPoints);
            return;
        }
    }

    // The entry takes the kept points; the list kept for the next report is a spare one, so that
    // contacts beginning and ending all race long allocate nothing once the spares exist.
    auto takeKeptPoints = [this] {
        std::vector<engine::ContactPoint> points;
        if (!spareLists.empty()) {
            points = std::move(spareLists.back());
            spareLists.pop_back();
        }
        std::swap(points, keptPoints);
        keptPoints.clear();
        return points;
    };

    // A contact that comes back while its last effect still fades takes that effect up again: cars
    // rubbing in a pack touch and part many times a second, and a new effect each time would hold a
    // second's worth of them.
    for (size_t i = 0; i < releases.size(); ++i) {
        if (releases[i].target != collision.collider || !releases[i].root) continue;
        std::shared_ptr<ParticleSystems> systems = std::move(releases[i].systems);
        releases.erase(releases.begin() + static_cast<std::ptrdiff_t>(i));
        HitData entry(collision.collider, takeKeptPoints(), std::move(systems));
        entry.SetEmission(true);
        hitDatas.push_back(std::move(entry));
        return;
    }

    Vorn::Managers::PoolingManager* pool = Vorn::Managers::MainManager::Instance()->PoolingManager();
    if (!pool) throw engine::NullReferenceError("the registry has no pooling manager");
    engine::GameObject* copy = pool->GetObjectById(sparkleFX);
    if (!copy) return;
    std::shared_ptr<ParticleSystems> systems = SystemsOf(*copy);
    HitData entry(collision.collider, takeKeptPoints(), std::move(systems));
    entry.SetEmission(true);
    engine::Transform& root = entry.Root()->transform();
    root.SetParent(&transform(), true);
    root.SetLocalScale(engine::Vec3(kEffectScale));
    hitDatas.push_back(std::move(entry));
}

std::shared_ptr<HitVfx::ParticleSystems> HitVfx::SystemsOf(engine::GameObject& copy) {
    std::shared_ptr<ParticleSystems> systems;
    if (auto* group = copy.GetComponent<ParticleGroup>()) {
        systems = group->Systems();
    } else {
        systems = std::make_shared<ParticleSystems>();
        for (engine::ParticleSystem* system : copy.GetComponentsInChildren<engine::ParticleSystem>()) {
            systems->emplace_back(system);
        }
    }
    if (systems->empty()) {
        throw engine::NullReferenceError("the spark effect '" + copy.name() + "' has no particle system");
    }
    return systems;
}

void HitVfx::RemoveHitDataList(const engine::Collision& collision) {
    for (size_t i = 0; i < hitDatas.size();) {
        HitData& entry = hitDatas[i];
        bool touching = false;
        for (const engine::ContactPoint& contact : entry.ContactPoints()) {
            if (contact.otherCollider == collision.collider) {
                touching = true;
                break;
            }
        }
        if (!touching) {
            ++i;
            continue;
        }
        entry.SetEmission(false);
        releases.push_back({entry.Root(), entry.hitTarget, entry.SparkleFX(), engine::Time::time() + kReleaseSeconds});
        std::vector<engine::ContactPoint> points;
        entry.SwapContactPoints(points);
        points.clear();
        spareLists.push_back(std::move(points));
        hitDatas.erase(hitDatas.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

engine::Vec3 HitVfx::GetCenterPoint(const std::vector<engine::ContactPoint>& points) {
    if (points.empty()) return engine::Vec3(0.0f);
    engine::Vec3 sum(0.0f);
    for (const engine::ContactPoint& contact : points) sum += contact.point;
    return sum / static_cast<float>(points.size());
}

void HitVfx::Awake() {
    hitDatas.reserve(kExpectedContacts);
    spareLists.reserve(kExpectedContacts);
    // Made at load so that the contacts of the race find their point lists ready.
    for (size_t i = 0; i < kExpectedContacts; ++i) spareLists.emplace_back().reserve(kExpectedPoints);
    releases.reserve(kExpectedReleases);
    keptPoints.reserve(kExpectedPoints);
    // The sparks ride on the car while a contact lasts, and a little longer.
    gameObject().ReserveChildren(kExpectedContacts * 2);
    if (Vorn::Managers::MainManager* registry = Vorn::Managers::MainManager::Existing()) {
        if (Vorn::Managers::PoolingManager* pool = registry->PoolingManager()) {
            pool->Claim(sparkleFX, kClaimedEffects);
            claimed = {pool, sparkleFX};
        }
    }
}

void HitVfx::OnDestroy() {
    if (Vorn::Managers::PoolingManager* pool = claimed.pool.Get()) pool->Release(claimed.kind, kClaimedEffects);
    claimed = {};
}

void HitVfx::OnDisable() {
    // The release timers go with the component: their effects wait for the pool's reset instead.
    releases.clear();
}

void HitVfx::Update() {
    const float now = engine::Time::time();
    for (size_t i = 0; i < releases.size();) {
        if (releases[i].at > now) {
            ++i;
            continue;
        }
        engine::Ref<engine::GameObject> root = releases[i].root;
        releases.erase(releases.begin() + static_cast<std::ptrdiff_t>(i));
        engine::GameObject* object = root.Get();
        if (!object) continue;
        // Back under the pool's resting parent before it rests, so that the effects a car has used
        // do not pile up among its children.
        if (Vorn::Managers::PoolingManager* pool = claimed.pool.Get()) {
            if (engine::GameObject* resting = pool->poolParent.Get()) {
                object->transform().SetParent(&resting->transform(), true);
            }
        }
        object->SetActive(false);
    }
}

void HitVfx::LateUpdate() {
    for (HitData& entry : hitDatas) {
        if (entry.ContactPoints().empty()) continue;
        const engine::Vec3 centre = GetCenterPoint(entry.ContactPoints());
        entry.UpdateSparkleFX(centre, engine::Quaternion::LookRotation(centre, engine::Vector3::up()));
    }
}
