/*
 * Works out where a virtual camera wants the real one to be and keeps the result for brains to
 * read. Enabling joins the camera system and disabling leaves it. Each update runs body, aim and
 * noise in that order, each building on the position and rotation before it. Between updates the
 * noise-free body position is carried over as the start of the next damped move.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/framing_transposer.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"

namespace engine {

bool VirtualCamera::isLive() const {
    const CameraSystem* system = CameraSystem::Find();
    if (!system) return false;
    for (const Ref<CameraBrain>& brain : system->brains()) {
        if (const CameraBrain* b = brain.Get(); b && b->LiveVirtualCamera() == this) return true;
    }
    return false;
}

void VirtualCamera::OnEnable() {
    CameraSystem::Current().Add(*this, activationStamp_);
    // The stored body position may be stale by now, so the first update must not glide from it.
    snapNext_ = true;
}

void VirtualCamera::OnDisable() {
    // Find, unlike Current, does not make a system just to leave it.
    if (CameraSystem* system = CameraSystem::Find()) system->Remove(*this);
}

void VirtualCamera::FindParts() {
    const uint64_t version = GameObject::hierarchyVersion();
    // partsKnown_ forces the first search even if the hierarchy version is still 0. A missing part
    // is remembered as well.
    if (partsKnown_ && partsVersion_ == version) return;
    transposer_ = GetComponent<FramingTransposer>();
    noise_ = GetComponent<CameraNoise>();
    partsVersion_ = version;
    partsKnown_ = true;
}

void VirtualCamera::UpdateState(float deltaTime) {
    const Transform& own = transform();
    const bool snap = snapNext_;
    // Used up even when no body runs, so a Follow target set later is approached with damping.
    snapNext_ = false;

    Vec3 position = own.position();
    Quat rotation = own.rotation();
    FindParts();
    const FramingTransposer* transposer = transposer_.Get();
    const Transform* target = Follow.Get();
    if (transposer && transposer->enabled() && target) {
        const Quat binding = transposer->BindingRotation(target->rotation());
        rotation = binding * own.rotation();
        const Vec3 tracked = target->position() + binding * transposer->trackedObjectOffset;
        const Vec3 desired = tracked - rotation * Vector3::forward() * transposer->cameraDistance;
        if (snap) {
            position = desired;
        } else {
            // The gap is turned into the camera's own axes so that each gets its own damping. With
            // damping 1 and deltaTime 0.5 the factor is 1 - 0.01^0.5 = 0.9, so a gap of 10 closes
            // by 9.
            const Vec3 gap = Quaternion::Inverse(rotation) * (desired - bodyPosition_);
            const Vec3& d = transposer->damping;
            const Vec3 moved(gap.x * FramingTransposer::DampingFactor(d.x, deltaTime),
                             gap.y * FramingTransposer::DampingFactor(d.y, deltaTime),
                             gap.z * FramingTransposer::DampingFactor(d.z, deltaTime));
            position = bodyPosition_ + rotation * moved;
        }
    }
    // Stored before noise; otherwise the shake would feed into the next gap.
    bodyPosition_ = position;

    if (const Transform* aim = LookAt.Get()) {
        const Vec3 toTarget = aim->position() - position;
        // A target at the camera's own position gives no direction, so the body's rotation stays.
        if (Vector3::SqrMagnitude(toTarget) > 1e-10f)
            rotation = Quaternion::LookRotation(toTarget, Vector3::up());
    }

    if (CameraNoise* noise = noise_.Get(); noise && noise->enabled()) {
        noise->Advance(deltaTime);
        Vec3 shake;
        Vec3 turn;
        noise->Sample(noise->noiseTime(), shake, turn);
        // The shake moves along the aimed axes, so it is applied before the noise turns the
        // rotation.
        position += rotation * shake;
        rotation = rotation * Quaternion::Euler(turn);
    }

    state_.position = position;
    state_.rotation = rotation;
    state_.lens = lens;
}

}  // namespace engine
