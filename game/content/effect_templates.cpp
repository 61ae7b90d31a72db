/*
 * Sets up the race's particle effects in code, one builder per effect, each adding a new particle
 * system to the object it is given. The looping effects start from Looping and then set their own
 * emission, shape and colours; the nitro burst runs once and sets up its system directly. Effects
 * that flow in one direction first turn the object with Face. Systems built with playOnAwake off
 * stay idle until something starts them, while the sparks, burst and speed lines play by
 * themselves. Build each object once, since a second call would add another system.
 */
#include "game/content/effect_templates.h"

#include "engine/core/math/curve.h"
#include "engine/core/math/gradient.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace game::content {

namespace {

using engine::Color;
using engine::ParticleShape;
using engine::ParticleSimulationSpace;
using engine::ParticleSystem;

// Turns on the object: which way its emitter (local +Z) points on a car that faces +Z.
const engine::Vec3 kBackward(0.0f, 180.0f, 0.0f);
// Tilting +Z by -30 degrees about X gives (0, 0.5, 0.87); the half turn about Y then makes it (0,
// 0.5, -0.87), mostly back and partly up.
const engine::Vec3 kBackAndUp(-30.0f, 180.0f, 0.0f);
const engine::Vec3 kUpward(-90.0f, 0.0f, 0.0f);

// Replaces the local rotation and leaves the position alone, so the object may be positioned
// before or after, but a rotation set earlier is lost.
void Face(engine::GameObject& object, const engine::Vec3& euler) {
    object.transform().SetLocalRotation(engine::Quaternion::Euler(euler));
}

// A colour over the particle's life: `from` at birth, `to` at death, alpha from `fadeIn` to 0.
void FadeColour(ParticleSystem& system, Color from, Color to, float peak, float fadeIn = 0.0f) {
    system.colorOverLifetime.enabled = true;
    // Key times are fractions of the particle's life: alpha reaches `peak` at 15%, holds until
    // 60%, then falls to 0. For a 1.2 s particle that is 0.18 s, 0.72 s and 1.2 s. Passing
    // `fadeIn` equal to `peak` drops the fade-in.
    system.colorOverLifetime.color.SetKeys({{from, 0.0f}, {to, 1.0f}},
                                           {{fadeIn, 0.0f}, {peak, 0.15f}, {peak, 0.6f}, {0.0f, 1.0f}});
}

void SizeOverLife(ParticleSystem& system, float birth, float death) {
    system.sizeOverLifetime.enabled = true;
    // The curve also runs from 0 to 1 over the life, so changing a lifetime needs no change here.
    system.sizeOverLifetime.size = engine::AnimationCurve::Linear(0.0f, birth, 1.0f, death);
}

// A looping effect that a component starts and stops.
ParticleSystem& Looping(engine::GameObject& object, bool playOnAwake) {
    auto& system = object.AddComponent<ParticleSystem>();
    // With a steady emission rate the one-second duration only sets the length of a cycle; the
    // loop carries on until it is stopped.
    system.main.loop = true;
    system.main.playOnAwake = playOnAwake;
    system.main.duration = 1.0f;
    return system;
}

}  // namespace

void BuildSparkEffect(engine::GameObject& root) {
    ParticleSystem& sparks = Looping(root, true);
    sparks.main.startLifetime = 0.25f;
    sparks.main.startSpeed = 9.0f;
    sparks.main.startSize = 0.06f;
    sparks.main.startColor = Color(1.0f, 0.55f, 0.1f, 1.0f);
    sparks.main.gravityModifier = 1.5f;
    // The cap has to stay above rate times lifetime, or emission stalls: here 90 x 0.25 is about
    // 23 alive at once. Check it again when raising either number.
    sparks.main.maxParticles = 64;
    // World space leaves the sparks behind where they were struck instead of dragging them along
    // with the cars.
    sparks.main.simulationSpace = ParticleSimulationSpace::World;
    sparks.emission.rateOverTime = 90.0f;
    sparks.shape.shape = ParticleShape::Cone;
    sparks.shape.angle = 35.0f;
    sparks.shape.radius = 0.05f;
    // Full alpha from birth: in a life of 0.25 s, a fade-in would use up the first 0.04 s, when
    // the spark is hottest.
    FadeColour(sparks, Color(1.0f, 0.95f, 0.7f, 1.0f), Color(0.8f, 0.15f, 0.0f, 1.0f), 1.0f, 1.0f);
    SizeOverLife(sparks, 1.0f, 0.2f);
    // Hot streaks along their flight.
    sparks.rendering.mode = engine::ParticleRenderMode::Stretched;
    sparks.rendering.blend = engine::BlendMode::Additive;
    sparks.rendering.lengthScale = 2.0f;
    sparks.rendering.velocityScale = 0.06f;

    // Short flashes at the contact, so that the sparks seem to come from something hot.
    engine::GameObject& glowObject = root.CreateChild("Glow");
    // A system of its own, since its shape, size and lifetime differ from the sparks'. It plays on
    // awake like the root, so the two start together.
    ParticleSystem& glow = Looping(glowObject, true);
    glow.main.startLifetime = 0.12f;
    glow.main.startSpeed = 0.5f;
    glow.main.startSize = 0.35f;
    glow.main.startColor = Color(1.0f, 0.75f, 0.35f, 0.6f);
    glow.main.maxParticles = 16;
    glow.main.simulationSpace = ParticleSimulationSpace::World;
    glow.emission.rateOverTime = 30.0f;
    glow.shape.shape = ParticleShape::Sphere;
    glow.shape.radius = 0.1f;
    FadeColour(glow, Color(1.0f, 0.9f, 0.6f, 1.0f), Color(1.0f, 0.4f, 0.05f, 1.0f), 0.6f, 0.6f);
    SizeOverLife(glow, 0.6f, 1.2f);
    glow.rendering.blend = engine::BlendMode::Additive;
}

void BuildNitroBurst(engine::GameObject& root, Color color) {
    auto& burst = root.AddComponent<ParticleSystem>();
    burst.main.loop = false;
    burst.main.playOnAwake = true;
    burst.main.duration = 0.6f;
    burst.main.startLifetime = 0.5f;
    burst.main.startSpeed = 6.0f;
    burst.main.startSize = 0.35f;
    burst.main.startColor = color;
    burst.main.maxParticles = 48;
    burst.main.simulationSpace = ParticleSimulationSpace::World;
    // No steady rate: the 40 particles come from the burst alone and fit under the cap of 48.
    // Living 0.5 s, they are gone within the 0.6 s duration.
    burst.emission.rateOverTime = 0.0f;
    burst.emission.burstCount = 40;
    burst.shape.shape = ParticleShape::Sphere;
    burst.shape.radius = 0.3f;
    // Each puff starts 60% of the way to white and settles into the given colour: a channel of 0
    // starts at 0.6.
    const Color core = Color::Lerp(color, Color::white(), 0.6f);
    // The colour's alpha serves as both the birth and the peak value, so the puff appears at once,
    // and a colour with zero alpha would draw nothing.
    FadeColour(burst, core, color, color.a, color.a);
    SizeOverLife(burst, 1.0f, 0.1f);
    burst.rendering.blend = engine::BlendMode::Additive;
}

void BuildSpeedLines(engine::GameObject& root) {
    Face(root, kBackward);
    ParticleSystem& lines = Looping(root, true);
    lines.main.startLifetime = 0.6f;
    // At 30 units a second for 0.6 s a line covers 18 units, so the object has to sit well ahead
    // of the car for the lines to pass it.
    lines.main.startSpeed = 30.0f;
    lines.main.startSize = 0.05f;
    lines.main.startColor = Color(1.0f, 1.0f, 1.0f, 0.5f);
    lines.main.maxParticles = 64;
    // The lines stream past the car however fast it goes: they live in its space.
    lines.main.simulationSpace = ParticleSimulationSpace::Local;
    lines.emission.rateOverTime = 40.0f;
    lines.shape.shape = ParticleShape::Box;
    lines.shape.boxSize = engine::Vec3(8.0f, 4.0f, 1.0f);
    FadeColour(lines, Color::white(), Color(0.85f, 0.92f, 1.0f, 1.0f), 0.5f);
    // Long thin streaks: their length comes from their speed past the car.
    lines.rendering.mode = engine::ParticleRenderMode::Stretched;
    lines.rendering.blend = engine::BlendMode::Additive;
    lines.rendering.lengthScale = 1.0f;
    lines.rendering.velocityScale = 0.12f;
}

void BuildExhaustSmoke(engine::GameObject& root) {
    Face(root, kBackward);
    // Idle until started, because the exhaust must show only while a component asks for it.
    ParticleSystem& smoke = Looping(root, false);
    smoke.main.startLifetime = 0.8f;
    smoke.main.startSpeed = 2.5f;
    smoke.main.startSize = 0.5f;
    smoke.main.startColor = Color(0.8f, 0.9f, 1.0f, 0.8f);
    // Slightly negative gravity makes the smoke drift upwards as it trails off.
    smoke.main.gravityModifier = -0.05f;
    smoke.main.maxParticles = 64;
    smoke.emission.rateOverTime = 45.0f;
    smoke.shape.shape = ParticleShape::Cone;
    smoke.shape.angle = 12.0f;
    smoke.shape.radius = 0.1f;
    FadeColour(smoke, Color(0.75f, 0.9f, 1.0f, 1.0f), Color(0.3f, 0.45f, 1.0f, 1.0f), 0.8f);
    SizeOverLife(smoke, 0.6f, 2.0f);
    // The NOS burns blue-white and adds light to whatever is behind it.
    smoke.rendering.blend = engine::BlendMode::Additive;
}

void BuildStartSmoke(engine::GameObject& root) {
    Face(root, kBackAndUp);
    ParticleSystem& smoke = Looping(root, false);
    smoke.main.startLifetime = 1.2f;
    smoke.main.startSpeed = 1.5f;
    smoke.main.startSize = 0.8f;
    smoke.main.startColor = Color(0.85f, 0.85f, 0.85f, 0.5f);
    smoke.main.gravityModifier = -0.03f;
    smoke.main.maxParticles = 64;
    smoke.emission.rateOverTime = 30.0f;
    smoke.shape.shape = ParticleShape::Cone;
    smoke.shape.angle = 30.0f;
    smoke.shape.radius = 0.3f;
    FadeColour(smoke, Color::white(), Color(0.7f, 0.7f, 0.7f, 1.0f), 0.5f);
    SizeOverLife(smoke, 0.5f, 2.5f);
    // Alpha blending lets the grey smoke cover what is behind it; additive blending would only
    // brighten it.
    smoke.rendering.blend = engine::BlendMode::Alpha;
}

void BuildGrassSpray(engine::GameObject& root) {
    Face(root, kBackAndUp);
    ParticleSystem& grass = Looping(root, false);
    grass.main.startLifetime = 0.5f;
    grass.main.startSpeed = 5.0f;
    grass.main.startSize = 0.12f;
    grass.main.startColor = Color(0.35f, 0.6f, 0.2f, 1.0f);
    // Positive gravity, unlike the smokes: the spray is thrown up and falls back.
    grass.main.gravityModifier = 1.2f;
    grass.main.maxParticles = 64;
    grass.emission.rateOverTime = 50.0f;
    grass.shape.shape = ParticleShape::Cone;
    grass.shape.angle = 25.0f;
    grass.shape.radius = 0.4f;
    // Blades and clods of earth.
    FadeColour(grass, Color(0.4f, 0.7f, 0.25f, 1.0f), Color(0.35f, 0.25f, 0.12f, 1.0f), 1.0f, 1.0f);
}

void BuildTyreSmoke(engine::GameObject& root) {
    Face(root, kUpward);
    ParticleSystem& smoke = Looping(root, false);
    smoke.main.startLifetime = 1.5f;
    smoke.main.startSpeed = 0.8f;
    smoke.main.startSize = 0.6f;
    smoke.main.startColor = Color(0.9f, 0.9f, 0.9f, 0.45f);
    smoke.main.gravityModifier = -0.02f;
    // The longest-lived effect here, yet 25 x 1.5 is only about 38 alive, well under the cap.
    smoke.main.maxParticles = 64;
    smoke.emission.rateOverTime = 25.0f;
    smoke.shape.shape = ParticleShape::Sphere;
    smoke.shape.radius = 0.2f;
    // The smoke takes 0.225 s to reach its peak alpha of 0.45 and starts to thin at 0.9 s, so it
    // builds up softly at the wheel.
    FadeColour(smoke, Color::white(), Color(0.75f, 0.75f, 0.75f, 1.0f), 0.45f);
    SizeOverLife(smoke, 0.5f, 2.5f);
    smoke.rendering.blend = engine::BlendMode::Alpha;
}

}  // namespace game::content
