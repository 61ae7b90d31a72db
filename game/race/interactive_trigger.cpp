/*
 * Filters the colliders that enter a trigger volume and passes the matching ones to Interact,
 * which a derived class supplies. Nothing passes before the first Setup or after OnDisable,
 * because both leave the mode at None.
 */
#include "game/race/interactive_trigger.h"

#include "engine/core/game_object.h"

namespace Game::Interactive {

void InteractiveTrigger::Setup(const std::string& tag) {
    myCollider = GetComponent<engine::Collider>();
    engine::Collider& collider = myCollider.Checked();
    // The collider is off while mode and tag change together, and ends up enabled even if it was
    // disabled before.
    collider.SetEnabled(false);
    mode_ = Filter::Tag;
    tag_ = tag;
    collider.SetEnabled(true);
}

void InteractiveTrigger::Setup(engine::LayerMask layers) {
    mode_ = Filter::Layers;
    layers_ = layers;
}

void InteractiveTrigger::OnTriggerEnter(engine::Collider& other) {
    switch (mode_) {
        case Filter::None:
            return;
        case Filter::Tag:
            if (other.gameObject().tag() != tag_) return;
            break;
        case Filter::Layers:
            if (!layers_.Contains(other.gameObject().layer())) return;
            break;
    }
    Interact(other);
}

void InteractiveTrigger::OnDisable() { mode_ = Filter::None; }

}  // namespace Game::Interactive
