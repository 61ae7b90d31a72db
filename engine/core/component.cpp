/*
 * Answers a component's questions from its owning GameObject and removes the component from that
 * owner on immediate destruction. Removal runs in a fixed order: refusals first, then the
 * lifecycle teardown, then the erase that frees the component.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/transform.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

std::string Component::DisplayName() const { return gameObject_ ? gameObject_->name() : TypeName(); }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::DestroyNow() {
    GameObject& go = *gameObject_;
    // An object under destruction tears down its own components, so a request made from one of
    // those callbacks ends here.
    if (go.destroying_) return;
    if (dynamic_cast<Transform*>(this)) {
        throw InvalidOperationError("the Transform of '" + go.name() +
                                    "' cannot be removed; destroy the object");
    }
    Lifecycle::CheckNotWalked(go, "remove a component from");
    if (busy_ > 0) {
        throw InvalidOperationError("cannot destroy the " + TypeName() + " of '" + go.name() +
                                    "' at once from inside its own callback; use Destroy");
    }
    Lifecycle::TearDownComponent(*this);
    auto& list = go.components_;
    // Searched after the teardown, as its callbacks may add components and reallocate the list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    ++GameObject::hierarchyVersion_;
    list.erase(it);  // deletes this
}

}  // namespace engine
