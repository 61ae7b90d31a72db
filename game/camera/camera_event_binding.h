#pragma once
// CameraEventBinding: the receiver of one event handler of the director's data. The bus binds
// listeners to their receiver and drops them once it is destroyed; the director owns these receivers,
// so a handler never outlives the director that registered it.
#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/camera/camera_enums.h"
#include "game/camera/camera_fov_data.h"
#include "game/events/event_args.h"

namespace Game {

class CameraMaster;

class CameraEventBinding final : public engine::Object {
public:
    // Makes cameras[state] live, closing the last camera.
    CameraEventBinding(CameraMaster& master, CameraStates state);
    // Animates the weight of fovs[layer] as the entry says.
    CameraEventBinding(CameraMaster& master, size_t layer, const FovEvent& entry);

    void Raise(Vorn::Managers::Events::EventArgs* args);

private:
    enum class Kind { Camera, Fov };
    engine::Ref<CameraMaster> master_;
    Kind kind_;
    CameraStates state_ = CameraStates::Default;
    size_t layer_ = 0;
    FovEvent entry_;
};

}  // namespace Game
