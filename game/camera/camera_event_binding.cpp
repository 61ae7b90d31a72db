/*
 * Carries out one bound event on the director; the constructor used decides whether Raise switches
 * the camera or animates a layer's weight.
 */
#include "game/camera/camera_event_binding.h"

#include "engine/core/errors.h"
#include "game/camera/camera_master.h"

namespace Game {

CameraEventBinding::CameraEventBinding(CameraMaster& master, CameraStates state)
    : master_(&master), kind_(Kind::Camera), state_(state) {}

CameraEventBinding::CameraEventBinding(CameraMaster& master, size_t layer, const FovEvent& entry)
    : master_(&master), kind_(Kind::Fov), layer_(layer), entry_(entry) {}

void CameraEventBinding::Raise(Vorn::Managers::Events::EventArgs*) {
    CameraMaster& master = master_.Checked();
    if (kind_ == Kind::Camera) {
        master.SetCamera(state_, true);
        return;
    }
    // The layer is held by index, not address, so the array may have moved since, but it must
    // still be long enough.
    if (layer_ >= master.fovs.size())
        throw engine::IndexError("the director no longer has the field-of-view layer an event is bound to");
    master.fovs[layer_].SetFov(entry_.weight, entry_.duration, entry_.ease, {});
}

}  // namespace Game
