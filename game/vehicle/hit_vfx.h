#pragma once
// HitVfx: sparks where a car rubs against another car. Each collider in contact (on the listened layers)
// gets one spark effect from the pool, kept under the car and moved every frame to the centre of the
// contact points that are close enough. When the contact ends the sparks stop emitting and the effect is
// deactivated, back to the pool, a second later; the same collider touching again within that second
// takes the fading effect up again. Each car claims its share of effects from the pool as it loads, so a
// field of any size races without making one. Every such contact of the player's own car (tagged
// "Player") also gives the player a knock; contacts among the other cars do not.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/layer_mask.h"
#include "engine/core/math/types.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "game/pooling/pool_ids.h"

namespace Vorn::Managers {
class PoolingManager;
}

class HitVfx : public engine::Behaviour {
public:
    using ParticleSystems = std::vector<engine::Ref<engine::ParticleSystem>>;

    // One collider in contact and its effect.
    class HitData {
    public:
        HitData(engine::Ref<engine::Collider> target, std::vector<engine::ContactPoint> contactPoints,
                std::shared_ptr<ParticleSystems> sparkleFX);

        engine::Ref<engine::Collider> hitTarget;

        // The kept points of the latest report; never empty.
        const std::vector<engine::ContactPoint>& ContactPoints() const { return contactPoints_; }
        void SetContactPoints(std::vector<engine::ContactPoint> contactPoints);
        // Swaps the points in, handing the old ones back, so that a steady contact reuses two lists.
        void SwapContactPoints(std::vector<engine::ContactPoint>& contactPoints);
        // Every particle system of the effect; the first one's object is the effect's root.
        const std::shared_ptr<ParticleSystems>& SparkleFX() const { return sparkleFX_; }
        void SetSparkleFX(std::shared_ptr<ParticleSystems> sparkleFX);
        // The effect's root, or nullptr once it is gone.
        engine::GameObject* Root() const;

        // Particles already out live on when emission is switched off.
        void SetEmission(bool emit);
        void UpdateSparkleFX(const engine::Vec3& position, const engine::Quat& rotation);

        // Equal when the first contact points coincide and both hold the same effect.
        bool operator==(const HitData& other) const;
        size_t Hash() const;

    private:
        std::vector<engine::ContactPoint> contactPoints_;
        std::shared_ptr<ParticleSystems> sparkleFX_;
    };

    // Designer-set.
    PoolID sparkleFX = PoolID::CarFrictionVFX;
    // A contact point counts only while its separation is below this (negative = overlapping).
    float contactPointThreshold = 0.5f;
    engine::LayerMask collisionLayer;

    std::vector<HitData> hitDatas;

    // Keeps the report's close points for its collider, and takes an effect from the pool for a collider
    // that had none. A report with no close point changes nothing.
    void UpdateHitDataList(const engine::Collision& collision);
    // Lets go of the entries of the report's collider: emission off, deactivated a second later.
    void RemoveHitDataList(const engine::Collision& collision);
    // The average of the points' positions; the origin for no points.
    static engine::Vec3 GetCenterPoint(const std::vector<engine::ContactPoint>& points);

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    // After every Update: the effects follow their contacts.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Listens(const engine::Collision& collision) const;

    // The next report's points are gathered here, then swapped into their entry.
    static std::shared_ptr<ParticleSystems> SystemsOf(engine::GameObject& copy);

    struct Release {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Collider> target;  // the contact it showed
        std::shared_ptr<ParticleSystems> systems;
        float at;  // game time
    };
    // The effects claimed from the pool at load, given back when the car goes.
    struct Claimed {
        engine::Ref<Vorn::Managers::PoolingManager> pool;
        PoolID kind = PoolID::CarFrictionVFX;
    };
    Claimed claimed;
    std::vector<engine::ContactPoint> keptPoints;
    std::vector<std::vector<engine::ContactPoint>> spareLists;
    std::vector<Release> releases;
};

template <>
struct std::hash<HitVfx::HitData> {
    size_t operator()(const HitVfx::HitData& data) const { return data.Hash(); }
};
