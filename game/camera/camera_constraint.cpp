#include "game/camera/camera_constraint.h"

#include <algorithm>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

// The enabled constraints and the one camera-phase step that turns them all. Made with the first
// enabled constraint, when the main camera (and so the camera system with its brains' step) exists
// already: the step runs after the brains have placed the camera.
class CameraConstraintFollowers final : public engine::ApplicationSystem {
public:
    CameraConstraintFollowers() {
        hook_ = engine::Application::Checked().AddHook(
            engine::FramePhase::Camera, [this] { FollowAll(); }, "CameraConstraint");
        followers_.reserve(16);
    }
    ~CameraConstraintFollowers() override {
        if (engine::Application* app = engine::Application::Current()) app->RemoveHook(hook_);
    }

    static CameraConstraintFollowers& Current() {
        return engine::Application::Checked().System<CameraConstraintFollowers>();
    }
    static CameraConstraintFollowers* Find() {
        engine::Application* app = engine::Application::Current();
        return app ? app->FindSystem<CameraConstraintFollowers>() : nullptr;
    }

    void Add(CameraConstraint& constraint) { followers_.emplace_back(constraint); }
    void Remove(CameraConstraint& constraint) {
        std::erase_if(followers_, [&](const engine::Ref<CameraConstraint>& ref) {
            return ref.IsNone() || ref.Get() == &constraint;
        });
    }

private:
    void FollowAll() {
        // By index: a follower may not add or remove others, but stay safe if one is destroyed.
        for (size_t i = 0; i < followers_.size(); ++i) {
            if (CameraConstraint* constraint = followers_[i].Get()) constraint->Follow();
        }
    }

    std::vector<engine::Ref<CameraConstraint>> followers_;
    engine::Application::HookId hook_ = 0;
};

void CameraConstraint::OnEnable() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    camera = &main->transform();
    if (registerCameraToCanvas) {
        if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetWorldCamera(main);
    }
    CameraConstraintFollowers::Current().Add(*this);
}

void CameraConstraint::OnDisable() {
    if (auto* followers = CameraConstraintFollowers::Find()) followers->Remove(*this);
}

void CameraConstraint::Follow() {
    if (engine::Transform* main = camera.Get()) transform().SetRotation(main->rotation());
}
