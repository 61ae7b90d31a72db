#pragma once
// CameraSystem: the application's lists of enabled cameras, virtual cameras and brains, and the
// camera phase of the frame loop that runs the brains. Components join it when enabled and leave it
// when disabled; nothing here allocates once the lists have grown to the scene's size.
#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/ref.h"

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

class CameraSystem final : public ApplicationSystem {
public:
    CameraSystem();
    ~CameraSystem() override;

    // The running application's system (made on first use); Find gives nullptr when there is none.
    static CameraSystem& Current();
    static CameraSystem* Find();

    void Add(Camera& camera);
    void Remove(Camera& camera);
    // Also stamps the camera's activation.
    void Add(VirtualCamera& camera, uint64_t& activationStamp);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    const std::vector<Ref<VirtualCamera>>& virtualCameras() const { return virtualCameras_; }
    const std::vector<Ref<CameraBrain>>& brains() const { return brains_; }

    // Every enabled brain's step.
    void RunBrains();

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<VirtualCamera>> virtualCameras_;
    std::vector<Ref<CameraBrain>> brains_;
    uint64_t nextStamp_ = 0;
    Application::HookId hook_ = 0;
};

}  // namespace engine
