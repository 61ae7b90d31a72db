#pragma once
// A particle system: emits particles from a shape at its object's pose and simulates them headless
// (age, velocity, gravity, colour and size over their life). The renderer draws particles() later.
// Storage is a fixed array of main.maxParticles reserved up front, so a running system never allocates.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/gradient.h"
#include "engine/core/math/types.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/particle_over_lifetime.h"
#include "engine/render/texture.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Point, Sphere, Cone, Box };

struct ParticleMain {
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1, startSpeed = 5, startSize = 1;
    Color startColor = Color(1, 1, 1, 1);
    float gravityModifier = 0;
    float simulationSpeed = 1;
    // The room for particles, reserved on Awake; a change takes effect once no particle is alive.
    int maxParticles = 256;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second of simulation
    int burstCount = 0;       // emitted at Play
};

struct ParticleShapeSettings {
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25;  // cone half-angle in degrees around local +Z
    float radius = 1;
    Vec3 boxSize{1};
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    Gradient color{};  // multiplies startColor by the particle's age / lifetime
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    AnimationCurve size{};  // multiplies startSize by the particle's age / lifetime
};

enum class ParticleRenderMode {
    Billboard,  // a square facing the camera
    Stretched,  // a quad along the particle's velocity as seen by the camera (sparks, speed lines)
};

// How the renderer draws the particles; the simulation never reads it.
struct ParticleRenderSettings {
    ParticleRenderMode mode = ParticleRenderMode::Billboard;
    BlendMode blend = BlendMode::Alpha;  // Alpha or Additive (Opaque draws as Alpha)
    // A stretched quad is size × lengthScale long plus speed × velocityScale.
    float lengthScale = 1.0f;
    float velocityScale = 0.05f;
    // None draws the soft disc.
    TextureRef texture;
};

struct Particle {
    // In world space, or in the object's local space when the simulation space is Local.
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;  // startSize, times the size over lifetime when that is enabled
    Color color{};   // startColor, times the colour over lifetime when that is enabled
    float startSize = 1;
    Color startColor{};
};

class ParticleSystem : public Behaviour {
public:
    ParticleMain main;
    ParticleEmission emission;
    ParticleShapeSettings shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleRenderSettings rendering;

    // Starts emitting (the burst, then the rate) and restarts the duration.
    void Play(bool withChildren = true);
    // Stops emitting; particles already out live on until their life ends.
    void Stop(bool withChildren = true);
    // Removes the live particles.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (up to the free capacity), playing or not.
    void Emit(int count);

    // Emitting, or after Play still within its duration; false after Stop even while particles live.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emission.enabled; }
    bool isStopped() const { return !playing_ && count_ == 0; }
    int particleCount() const { return count_; }
    // The live particles, in no promised order. Their sizes and colours are worked out here, from their
    // ages, the first time they are read after a step: a run that draws nothing pays nothing for them.
    std::span<const Particle> particles() const {
        if (lookStale_) RefreshLook();
        return {particles_.data(), static_cast<size_t>(count_)};
    }
    // Seconds of simulation since the last Play (wraps with the duration when looping).
    float time() const { return time_; }
    // The particles' room: main.maxParticles as of the last time it could change (see ParticleMain).
    int capacity() const { return static_cast<int>(particles_.size()); }
    // Where a particle is in the world, whichever the simulation space.
    Vec3 WorldPosition(const Particle& particle) const;

    // Restarts the random draws of this system; by default each system is seeded from the engine's
    // Random when it awakens, so a run is repeated by seeding Random.
    void SetRandomSeed(uint32_t seed);

    // Advances by hand, as the frame loop does every frame with scaled deltaTime; both are multiplied
    // by main.simulationSpeed.
    void Simulate(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForEachInTree(bool withChildren, F&& call);
    void FitCapacity();
    void EmitNow(int count);
    void Spawn(Particle& particle);
    void Age(float dt);
    void PrepareOverLifetime();
    void RefreshLook() const;

    // size == capacity; the first count_ are live. Mutable for the sizes and colours particles() fills in.
    mutable std::vector<Particle> particles_;
    mutable bool lookStale_ = false;
    // The over-lifetime modules as of the last step or emission, which the tables were built from.
    bool colorOverLifetimeOn_ = false;
    bool sizeOverLifetimeOn_ = false;
    int count_ = 0;
    bool playing_ = false;
    bool everEnabled_ = false;
    bool seeded_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    Rng rng_;
    detail::GradientTable colorTable_;
    detail::CurveTable sizeTable_;
};

}  // namespace engine
