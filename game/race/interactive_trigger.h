#pragma once
// InteractiveTrigger: a trigger volume that hands every suitable collider entering it to Interact.
// Suitable is decided by tag or by physics layer, chosen by which Setup was called last; disabling the
// component ends the subscription until Setup is called again.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/layer_mask.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace Game::Interactive {

class InteractiveTrigger : public engine::Behaviour {
public:
    void Setup(const std::string& tag);
    void Setup(engine::LayerMask layers);
    bool subscribed() const { return mode_ != Filter::None; }

    virtual void Interact(engine::Collider& other) = 0;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

    engine::Ref<engine::Collider> myCollider;

private:
    enum class Filter { None, Tag, Layers };
    Filter mode_ = Filter::None;
    std::string tag_;
    engine::LayerMask layers_;
};

}  // namespace Game::Interactive
