/*
 * Emits particles and ages them in an array of fixed room whose first count_ entries are alive.
 * Enabling lists the system with ParticleSimulation, which steps it through Simulate: fit the
 * room, refresh the over-lifetime tables, age the living, then emit what the rate has earned.
 * Play, Emit and Simulate all reach Spawn through EmitNow, once the tables are up to date. Sizes
 * and colours go stale with a step and are filled in by RefreshLook when particles() is read.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/particle_simulation.h"

namespace engine {

namespace {

constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

bool Usable(float seconds) { return std::isfinite(seconds) && seconds > 0.0f; }

}  // namespace

// Calls this system first, then those on its descendants, parents before their children. Active
// and enabled states are not looked at, so disabled systems are reached too.
template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& call) {
    call(*this);
    if (!withChildren) return;
    // Walks the tree by hand: collecting the systems into a list would allocate on every call.
    auto visit = [&](auto& self, const GameObject& object) -> void {
        for (size_t i = 0; i < object.childCount(); ++i) {
            const GameObject& child = object.GetChild(i);
            for (size_t c = 0; c < child.componentCount(); ++c) {
                if (auto* system = dynamic_cast<ParticleSystem*>(&child.GetComponentAt(c))) call(*system);
            }
            self(self, child);
        }
    };
    visit(visit, gameObject());
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    rng_.InitState(seed);
    // Set here as well, so that a seed given before Awake is not replaced by a random one.
    seeded_ = true;
}

void ParticleSystem::Awake() {
    if (!seeded_) {
        SetRandomSeed(static_cast<uint32_t>(Random::Range(0, std::numeric_limits<int>::max())));
    }
    FitCapacity();
}

void ParticleSystem::OnEnable() {
    if (Application* app = Application::Current()) app->System<ParticleSimulation>().Add(*this);
    // Only the first enabling starts play; switching the object off and on later resumes with the
    // state it had. Children are left out, as each system follows its own playOnAwake.
    if (!everEnabled_) {
        everEnabled_ = true;
        if (main.playOnAwake) Play(false);
    }
}

void ParticleSystem::OnDisable() {
    if (Application* app = Application::Current()) {
        if (auto* simulation = app->FindSystem<ParticleSimulation>()) simulation->Remove(*this);
    }
}

void ParticleSystem::FitCapacity() {
    // Live particles are never dropped to resize; a change waits until the system has run dry.
    const int wanted = std::max(0, main.maxParticles);
    if (wanted == capacity() || count_ > 0) return;
    particles_.assign(static_cast<size_t>(wanted), Particle{});
    particles_.shrink_to_fit();
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& system) {
        system.FitCapacity();
        system.playing_ = true;
        system.time_ = 0;
        system.emitAccumulator_ = 0;
        if (system.emission.enabled && system.emission.burstCount > 0) {
            // The burst may be read through particles() before any step has run, so the tables
            // must be ready by now.
            system.PrepareOverLifetime();
            system.EmitNow(system.emission.burstCount);
        }
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& system) { system.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& system) { system.count_ = 0; });
}

void ParticleSystem::Emit(int count) {
    FitCapacity();
    PrepareOverLifetime();
    EmitNow(count);
}

void ParticleSystem::EmitNow(int count) {
    // Whatever exceeds the free room is dropped: with 250 of 256 alive, a request for 10 emits 6.
    // A negative count ends at the check below.
    const int n = std::min(count, capacity() - count_);
    if (n <= 0) return;
    // The caller has brought the over-lifetime tables up to date (Simulate did so for its step).
    for (int i = 0; i < n; ++i) Spawn(particles_[static_cast<size_t>(count_++)]);
}

void ParticleSystem::Spawn(Particle& p) {
    Vec3 position(0.0f);
    Vec3 direction(0.0f, 0.0f, 1.0f);
    switch (shape.shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere: {
            const Vec3 inside = rng_.insideUnitSphere();
            const float length = glm::length(inside);
            // A point almost at the centre has no usable direction, and dividing by its length
            // could give NaN; it flies along +Z instead.
            direction = length > 1e-6f ? inside / length : Vec3(0.0f, 0.0f, 1.0f);
            position = inside * shape.radius;
            break;
        }
        case ParticleShape::Cone: {
            // Points further out on the base lean further out, up to the cone's angle at its rim.
            const Vec2 disc = rng_.insideUnitCircle();
            const float spread = glm::length(disc);
            // The disc has radius 1, so `spread` runs from 0 to 1: with an angle of 25, a point
            // halfway out leans 12.5 degrees.
            const float tilt = std::clamp(shape.angle, 0.0f, 90.0f) * kDegToRad * spread;
            const Vec3 radial = spread > 1e-6f ? Vec3(disc / spread, 0.0f) : Vec3(0.0f);
            direction = Vec3(0.0f, 0.0f, std::cos(tilt)) + radial * std::sin(tilt);
            position = Vec3(disc * shape.radius, 0.0f);
            break;
        }
        // Only the position varies in a box; the direction stays local +Z, as it does for a point.
        case ParticleShape::Box:
            position = Vec3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) *
                       shape.boxSize;
            break;
    }
    const Vec3 velocity = direction * main.startSpeed;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        // The pose is applied once, at birth, so particles in world space stay behind when the
        // object moves on.
        p.position = t.TransformPoint(position);
        p.velocity = t.TransformDirection(velocity);
    } else {
        p.position = position;
        p.velocity = velocity;
    }
    p.age = 0;
    p.lifetime = std::max(main.startLifetime, 0.0f);
    p.startSize = main.startSize;
    p.startColor = main.startColor;
    lookStale_ = true;
}

// The enabled flags are copied along with the tables, so that RefreshLook does not read a table
// left unbuilt when a module is switched on between steps.
void ParticleSystem::PrepareOverLifetime() {
    // The modules are public and may change between steps, so the tables are refreshed every step.
    colorOverLifetimeOn_ = colorOverLifetime.enabled;
    sizeOverLifetimeOn_ = sizeOverLifetime.enabled;
    if (colorOverLifetimeOn_) colorTable_.Build(colorOverLifetime.color);
    if (sizeOverLifetimeOn_) sizeTable_.Build(sizeOverLifetime.size);
}

void ParticleSystem::RefreshLook() const {
    lookStale_ = false;
    for (int i = 0; i < count_; ++i) {
        Particle& p = particles_[static_cast<size_t>(i)];
        // A lifetime of zero would divide by zero; such a particle shows its end-of-life look
        // until the next step removes it.
        const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // Worked out from the start values rather than the previous result, so refreshing twice
        // changes nothing.
        p.color = colorOverLifetimeOn_ ? p.startColor * colorTable_.Evaluate(t) : p.startColor;
        p.size = sizeOverLifetimeOn_ ? p.startSize * sizeTable_.Evaluate(t) : p.startSize;
    }
}

void ParticleSystem::Age(float dt) {
    Vec3 gravity = kGravity * main.gravityModifier;
    if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0.0f) {
        // Local particles move in the object's axes, so world gravity is turned into them, once
        // for the whole step.
        gravity = transform().InverseTransformDirection(gravity);
    }
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and `i` stays put so that it is aged in its
            // turn. This is why the order of particles is not kept.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        // Velocity moves first, so the position already uses this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    lookStale_ = count_ > 0;
}

void ParticleSystem::Simulate(float seconds) {
    const float dt = seconds * std::max(main.simulationSpeed, 0.0f);
    if (!Usable(dt)) return;
    // Most effects of a race stand idle most of the time: nothing to age, nothing to emit.
    if (!playing_ && count_ == 0) return;
    FitCapacity();
    PrepareOverLifetime();
    // Ageing comes before emission: it frees room for new particles, and those start at age 0
    // without being moved in the step that emits them.
    Age(dt);
    if (!playing_) return;

    // A system that does not loop emits only up to the end of its duration, then stops playing.
    float emitting = dt;
    const float duration = std::max(main.duration, 0.0f);
    time_ += dt;
    if (!main.loop && time_ >= duration) {
        // Only the part of the step before the end emits: with a duration of 5, a time of 4.9 and
        // a step of 0.25, the overshoot is 0.15 and 0.1 seconds still count.
        emitting = std::max(0.0f, dt - (time_ - duration));
        time_ = duration;
        playing_ = false;
    } else if (main.loop && duration > 0.0f && time_ >= duration) {
        // The overshoot carries into the next round, and a step longer than several durations
        // wraps correctly too.
        time_ = std::fmod(time_, duration);
    }
    if (!emission.enabled || emission.rateOverTime <= 0.0f) return;
    // Fractions are saved between steps: at 10 per second and steps of 0.016, each adds 0.16, so
    // the seventh reaches 1.12, emits one and keeps 0.12.
    emitAccumulator_ += emission.rateOverTime * emitting;
    const float whole = std::floor(emitAccumulator_);
    emitAccumulator_ -= whole;
    // Limited while still a float, since converting a value beyond int's range is undefined.
    EmitNow(static_cast<int>(std::min(whole, static_cast<float>(capacity()))));
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (main.simulationSpace == ParticleSimulationSpace::World) return particle.position;
    return transform().TransformPoint(particle.position);
}

}  // namespace engine
