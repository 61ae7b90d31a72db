/*
 * Combines the alpha, interactable and raycast settings of nested groups. Apply folds one group
 * into a state handed down from above, while StateAt gathers the result by walking up from an
 * object; the two must keep the same rules for disabled and parent-ignoring groups.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

// Infinity and NaN become 0, so they never reach the products in Apply and StateAt.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? Mathf::Clamp01(alpha) : 0.0f; }

void CanvasGroup::SetInteractable(bool value) {
    // An unchanged value skips the walk over the subtree.
    if (interactable_ == value) return;
    interactable_ = value;
    NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (ignoreParentGroups_ == value) return;
    ignoreParentGroups_ = value;
    NotifySelectables();
}

void CanvasGroup::NotifySelectables() {
    // Selectables show their disabled look from the groups; they are told when that can change.
    for (Selectable* selectable : gameObject().GetComponentsInChildren<Selectable>(true)) {
        selectable->RefreshVisualState();
    }
}

GroupState CanvasGroup::Apply(const GroupState& above) const {
    if (!enabled()) return above;
    if (ignoreParentGroups_) return GroupState{alpha_, interactable_, blocksRaycasts_};
    return GroupState{above.alpha * alpha_, above.interactable && interactable_,
                      above.blocksRaycasts && blocksRaycasts_};
}

GroupState CanvasGroup::StateAt(const GameObject& object) {
    // Multiplying and and-ing commute, so the groups can be taken from the object upward.
    GroupState state;
    for (const GameObject* go = &object; go; go = go->parent()) {
        const RectTransform* rect = RectTransform::Find(*go);
        const CanvasGroup* group = rect ? rect->parts().group : go->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        state.alpha *= group->alpha_;
        state.interactable = state.interactable && group->interactable_;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
        // The group's own values are already in the state: alpha 0.5 here under a parent with 0.8
        // gives 0.5 when it ignores its parents and 0.4 otherwise.
        if (group->ignoreParentGroups_) break;
    }
    return state;
}

}  // namespace engine
