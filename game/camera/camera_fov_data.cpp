/*
 * Ties a field-of-view layer to its director and changes its weight, at once or by animation.
 * Initialize must come before an animation, since it records the owner and index through which the
 * animation reaches the layer; the immediate SetFov needs neither. Both forms stop the running
 * animation first, so a layer has at most one.
 */
#include "game/camera/camera_fov_data.h"

#include <functional>
#include <memory>

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "engine/sched/tweens.h"
#include "game/camera/camera_enums.h"
#include "game/camera/camera_event_binding.h"
#include "game/camera/camera_master.h"
#include "game/camera/data_names.h"

namespace Game {

void CameraFovData::Initialize(CameraMaster& master) {
    // std::less orders even pointers into different arrays, where the result of a plain < is
    // unspecified.
    const std::less<const CameraFovData*> before;
    const CameraFovData* first = master.fovs.data();
    if (before(this, first) || !before(this, first + master.fovs.size()))
        throw engine::ArgumentError(
            "a field-of-view layer can only be initialised by the director that holds it");
    owner_ = &master;
    // The distance from the first element is the index: the third layer gets 2.
    index_ = size_t(this - first);
    if (!registerToEvent) return;
    // The result is dropped; the call is made for the error it raises on an unknown name.
    ParseDataName<CameraFovs>(dataName, "field-of-view layer");
    for (const FovEvent& entry : targetEvents)
        master.RegisterEventHandler(entry.targetEvent,
                                    std::make_unique<CameraEventBinding>(master, index_, entry));
}

void CameraFovData::SetFov(float targetWeight) {
    _fovTween.Kill(false);
    weight = engine::Mathf::Clamp01(targetWeight);
}

void CameraFovData::SetFov(float targetWeight, float duration, engine::Ease ease,
                           std::function<void()> onComplete) {
    _fovTween.Kill(false);
    CameraMaster* master = owner_.Get();
    if (!master) throw engine::InvalidOperationError("the field-of-view layer belongs to no director");
    // Through the director and the index: the layer array may have moved since.
    engine::Ref<CameraMaster> owner = owner_;
    // Copied into locals so that the lambdas capture no pointer to this layer.
    const size_t index = index_;
    _fovTween = engine::Tweens::To([owner, index] { return owner->fovs.at(index).weight; },
                                   [owner, index](float w) { owner->fovs.at(index).weight = w; },
                                   engine::Mathf::Clamp01(targetWeight), duration)
                    .SetEase(ease)
                    .SetLink(*master);
    if (onComplete) _fovTween.OnComplete(std::move(onComplete));
}

}  // namespace Game
