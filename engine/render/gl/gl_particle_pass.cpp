/*
 * Draws particle systems as instanced quads, either facing the camera or stretched along their
 * velocity. Draw runs the steps in a fixed order: Gather lists and sorts the systems that have
 * particles, Write turns the particles into instances and groups, Upload sends the instances, and
 * Submit issues one draw per group. The steps hand their results on through entries_, instances_
 * and draws_, which are emptied at the start of each Draw. Alpha systems are sorted as wholes by
 * their mean position; the particles inside one keep their own order.
 */
#include "engine/render/gl/gl_particle_pass.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/render/particle_simulation.h"
#include "engine/render/particle_system.h"

namespace engine {

namespace {

// There is no per-vertex data: the corner comes from gl_VertexID, so vertex 2 has bits (0, 1),
// corner (-1, 1) and texture coordinate (0, 1). The octagon's 0.4142136 is tan(22.5 degrees), half
// a side of the regular octagon around the unit circle, and its points zigzag between low and high
// y as a strip needs. For fog from 50 to 250, a point 150 away gets (150 - 50) * 0.005 = 0.5.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec3 aAxisX;
layout(location = 2) in vec3 aAxisY;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, 1 / (end - start), 1 when fog is on
uniform bool uOctagon;
out vec2 vUv;
out vec4 vColor;
out float vFog;
// The octagon whose sides touch the disc's rim, as a strip: a sixth fewer pixels than the square,
// none of them ones the disc would have shown.
const vec2 kOctagon[8] = vec2[8](vec2(1.0, -0.4142136), vec2(1.0, 0.4142136), vec2(0.4142136, -1.0),
                                 vec2(0.4142136, 1.0), vec2(-0.4142136, -1.0), vec2(-0.4142136, 1.0),
                                 vec2(-1.0, -0.4142136), vec2(-1.0, 0.4142136));
void main() {
    // The square's corners in the order (-1,-1), (1,-1), (-1,1), (1,1).
    vec2 corner = uOctagon ? kOctagon[gl_VertexID]
                           : vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec3 position = aCenter + aAxisX * corner.x + aAxisY * corner.y;
    gl_Position = uViewProjection * vec4(position, 1.0);
    vUv = corner * 0.5 + 0.5;
    vColor = aColor;
    vFog = uFog.z * clamp((length(position - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
}
)";

// Fog changes the colour only; alpha stays as it is, so a fogged particle covers as much as a
// clear one.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;  // black for additive particles: light in fog fades to nothing
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    fragColor = vec4(mix(color.rgb, uFogColor, vFog), color.a);
}
)";

// Rounds to the nearest step, so 0.5 gives 128; without the clamp a value above 1 would wrap in
// the byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Store(float (&out)[3], const Vec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Room for this many particles at least, rounded up so that the buffer grows in few steps.
int GrownCapacity(int needed, int current) {
    // The floor of 256 also lets the loop end, since doubling zero stays zero. For 1000 needed and
    // 256 held, the result is 1024.
    int capacity = std::max(current, 256);
    while (capacity < needed) capacity *= 2;
    return capacity;
}

}  // namespace

GlParticlePass::GlParticlePass() : program_("particles", kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A divisor of 1 moves each attribute on once per instance rather than per vertex. Both
    // settings stay in the vertex array; the pointers change with each group and are left to
    // PointAttributes.
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    entries_.reserve(32);
    draws_.reserve(32);
    instances_.reserve(1024);
}

GlParticlePass::~GlParticlePass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlParticlePass::Draw(const FrameView& view, FrameCounters& counters) {
    const auto start = std::chrono::steady_clock::now();
    entries_.clear();
    instances_.clear();
    draws_.clear();
    textures_.Collect();
    // Without a camera entries_ stays empty and nothing is drawn, but the time is still counted.
    if (view.hasCamera) Gather(view, counters);
    if (!entries_.empty()) {
        Write(view);
        Upload(counters);
        Submit(view, counters);
    }
    // This is the time spent on the CPU; the GPU may still be working on the draws when it is
    // taken.
    counters.particlesMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlParticlePass::Gather(const FrameView& view, FrameCounters& counters) {
    const Application* app = Application::Current();
    const ParticleSimulation* simulation = app ? app->FindSystem<ParticleSimulation>() : nullptr;
    // With no application or no simulation running, the frame simply has no particles.
    if (!simulation) return;
    for (const ParticleSystem* system : simulation->systems()) {
        const auto particles = system->particles();
        if (particles.empty()) continue;
        Vec3 sum(0.0f);
        for (const Particle& particle : particles) sum += particle.position;
        // The empty check above keeps this from dividing by zero.
        Vec3 centre = sum / static_cast<float>(particles.size());
        if (system->main.simulationSpace == ParticleSimulationSpace::Local) {
            // An affine transform of the mean equals the mean of the transformed points, so one
            // transform is enough for the whole system.
            centre = system->transform().TransformPoint(centre);
        }
        // Only the squared length is used below: it sorts the same way as the distance and saves a
        // square root.
        const Vec3 offset = centre - view.cameraPosition;
        SystemEntry entry;
        entry.system = system;
        entry.texture = textures_.Get(system->rendering.texture, counters.buffersCreated);
        entry.additive = system->rendering.blend == BlendMode::Additive;
        // A system thrown to infinity (or NaN) by game code must not break the sort's ordering.
        const float distance = glm::dot(offset, offset);
        // Zero counts as nearest, so among the alpha systems such a one is drawn last.
        entry.distance = std::isfinite(distance) ? distance : 0.0f;
        entries_.push_back(entry);
    }
    // Alpha first, farthest first; then additive, gathered by texture.
    std::sort(entries_.begin(), entries_.end(), [](const SystemEntry& a, const SystemEntry& b) {
        // Added light sums to the same in any order, so additive systems are free to be sorted by
        // texture for fewer groups. Alpha blending depends on the order and needs the distance.
        if (a.additive != b.additive) return !a.additive;
        if (a.additive) return a.texture < b.texture;
        return a.distance > b.distance;
    });
}

void GlParticlePass::Write(const FrameView& view) {
    for (const SystemEntry& entry : entries_) {
        const ParticleSystem& system = *entry.system;
        const ParticleRenderSettings& rendering = system.rendering;
        const bool local = system.main.simulationSpace == ParticleSimulationSpace::Local;
        const Mat4 toWorld = local ? system.transform().localToWorldMatrix() : Mat4(1.0f);
        const bool stretched = rendering.mode == ParticleRenderMode::Stretched;

        // Only neighbours in the sorted order merge. Alpha systems with textures A, B, A from far
        // to near make three groups, as joining the two A's would break the depth order.
        if (draws_.empty() || draws_.back().texture != entry.texture || draws_.back().additive != entry.additive) {
            // The group starts at the number of instances written so far, so its particles have to
            // be appended right after this.
            draws_.push_back(DrawGroup{static_cast<int>(instances_.size()), 0, entry.texture, entry.additive});
        }
        const auto particles = system.particles();
        draws_.back().count += static_cast<int>(particles.size());

        for (const Particle& particle : particles) {
            const Vec3 position = local ? Vec3(toWorld * Vec4(particle.position, 1.0f)) : particle.position;
            // Half the size, because the shader's corners run from -1 to 1.
            const float half = 0.5f * particle.size;
            Vec3 axisX = view.cameraRight * half;
            Vec3 axisY = view.cameraUp * half;
            if (stretched) {
                // A w of 0 leaves out the translation, which must move positions but not
                // directions.
                const Vec3 velocity = local ? Vec3(toWorld * Vec4(particle.velocity, 0.0f)) : particle.velocity;
                const float speed = glm::length(velocity);
                // Size 0.2 with a length scale of 2, plus speed 5 with a velocity scale of 0.1,
                // gives 0.4 + 0.5 = 0.9.
                const float length = particle.size * rendering.lengthScale + speed * rendering.velocityScale;
                // The velocity as the camera sees it: without its part along the line of sight.
                Vec3 sight = position - view.cameraPosition;
                const float distance = glm::length(sight);
                // A particle right at the camera has no usable direction, and dividing by its
                // distance could give NaN.
                sight = distance > 1e-6f ? sight / distance : view.cameraForward;
                // With sight (0, 0, 1), a velocity of (3, 0, 4) leaves (3, 0, 0), so the quad is
                // stretched along x.
                const Vec3 across = velocity - glm::dot(velocity, sight) * sight;
                const float acrossLength = glm::length(across);
                // Coming straight at the camera a particle has no screen direction: it stays square-on.
                const Vec3 along = acrossLength > 1e-5f ? across / acrossLength : view.cameraUp;
                axisY = along * (0.5f * length);
                // When along comes from the velocity, it and sight are unit vectors at right
                // angles. Their product then has length 1, and half alone sets the width.
                axisX = glm::cross(sight, along) * half;
            }
            // The reference is valid only until the next emplace_back, which may move the array.
            Instance& out = instances_.emplace_back();
            Store(out.center, position);
            Store(out.axisX, axisX);
            Store(out.axisY, axisY);
            out.color[0] = ToByte(particle.color.r);
            out.color[1] = ToByte(particle.color.g);
            out.color[2] = ToByte(particle.color.b);
            out.color[3] = ToByte(particle.color.a);
        }
    }
}

void GlParticlePass::Upload(FrameCounters& counters) {
    const int count = static_cast<int>(instances_.size());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // capacity_ counts particles, not bytes, and never shrinks.
    if (count > capacity_) {
        capacity_ = GrownCapacity(count, capacity_);
        ++counters.buffersCreated;
    }
    // A fresh store of the same size each frame, so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_) * sizeof(Instance), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * sizeof(Instance), instances_.data());
}

// The draw call counts instances from zero, so a group's start goes into the pointers instead.
// Both vao_ and buffer_ must be bound: the pointers are recorded in the one and refer to the
// other.
void GlParticlePass::PointAttributes(int firstInstance) const {
    const auto base = static_cast<size_t>(firstInstance) * sizeof(Instance);
    const auto at = [base](size_t member) { return reinterpret_cast<const void*>(base + member); };
    constexpr GLsizei stride = sizeof(Instance);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, center)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, axisX)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, axisY)));
    // GL_TRUE maps the bytes 0 to 255 onto 0.0 to 1.0, undoing ToByte.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Instance, color)));
}

void GlParticlePass::Submit(const FrameView& view, FrameCounters& counters) {
    const FrameLighting& light = view.lighting;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform3f(program_.Uniform("uCameraPosition"), view.cameraPosition.x, view.cameraPosition.y,
                view.cameraPosition.z);
    // The floor keeps the division finite and positive, so equal or reversed fog distances send
    // 1000.
    const float span = std::max(light.fogEnd - light.fogStart, 1e-3f);
    glUniform3f(program_.Uniform("uFog"), light.fogStart, 1.0f / span, light.fog ? 1.0f : 0.0f);
    glUniform1i(program_.Uniform("uTexture"), 0);
    const GLint fogColor = program_.Uniform("uFogColor");
    const GLint octagon = program_.Uniform("uOctagon");

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    // Solid surfaces in front still hide particles, but particles leave no depth that would cut
    // out others drawn later.
    glDepthMask(GL_FALSE);
    // Without culling, the winding of a quad doesn't matter, whichever way its axes turn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Matches neither 0 nor 1, so the first group sets the blending. As alpha groups all come
    // before additive ones, it is set twice at most.
    int blendState = -1;
    for (const DrawGroup& draw : draws_) {
        if (blendState != int(draw.additive)) {
            blendState = int(draw.additive);
            // The destination's alpha is kept as a plain window's would be: opaque stays opaque.
            if (draw.additive) {
                // Fogged additive particles fade to black, which adds nothing to the picture.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glUniform3f(fogColor, 0.0f, 0.0f, 0.0f);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform3f(fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
            }
        }
        // A system's own texture may fill its square to the corners; the disc never does.
        const bool disc = draw.texture == textures_.softDisc();
        glUniform1i(octagon, disc ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, draw.texture);
        PointAttributes(draw.first);
        // A strip of n vertices makes n - 2 triangles: 6 for the octagon and 2 for the square, as
        // counted below.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, disc ? 8 : 4, draw.count);
        ++counters.drawCalls;
        counters.triangles += (disc ? 6 : 2) * draw.count;
    }
    counters.particles += static_cast<int>(instances_.size());
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace engine
