/*
 * Builds one tween sequence that carries a virtual camera from its present framing to the
 * preset's, and keeps the handle so that the blend can be stopped midway.
 */
#include "game/camera/framing_transposer_data.h"

#include "engine/camera/framing_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/sched/transform_tweens.h"
#include "engine/sched/tweens.h"

namespace Game {

void FramingTransposerData::BlendTo(engine::VirtualCamera& virtualCamera) {
    // Replaces the earlier blend's handle without stopping it, so a caller that reuses the preset
    // calls StopBlending first.
    sequence = engine::Tweens::Sequence();
    sequence.Append(engine::DOLocalRotate(virtualCamera.transform(), rotation, duration).SetEase(ease));
    if (engine::FramingTransposer* body = virtualCamera.GetComponent<engine::FramingTransposer>()) {
        engine::Ref<engine::FramingTransposer> ref(body);
        // Joined, not appended, so it runs alongside the rotation: a duration of 2 takes 2 seconds
        // in all, not 6.
        sequence.Join(engine::Tweens::To([ref] { return ref->trackedObjectOffset; },
                                         [ref](const engine::Vec3& v) { ref->trackedObjectOffset = v; },
                                         offset, duration)
                          .SetEase(ease)
                          .SetTarget(*body));
        sequence.Join(engine::Tweens::To([ref] { return ref->cameraDistance; },
                                         [ref](float d) { ref->cameraDistance = d; }, distance, duration)
                          .SetEase(ease)
                          .SetTarget(*body));
    }
    sequence.SetLink(virtualCamera.gameObject());
}

void FramingTransposerData::StopBlending() { sequence.Kill(false); }

}  // namespace Game
