#pragma once
// CanvasGroup: fades and switches off touches for a whole subtree at once. Nested groups combine:
// alphas multiply, and a subtree is interactable or takes touches only when every group above it
// allows it, up to the first group that ignores its parents.
#include "engine/core/behaviour.h"

namespace engine {

class GameObject;

// What the groups above an object (and on it) make of it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup final : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1
    // Buttons, toggles and sliders below react only while this is on.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Graphics below take touches only while this is on; otherwise touches go through to what is
    // behind them.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    // Starts afresh: the groups above have no effect here or below.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    // This group on top of what the groups above give (a disabled group changes nothing).
    GroupState Apply(const GroupState& above) const;
    // The combined state of every group on the object and above it.
    static GroupState StateAt(const GameObject& object);

private:
    void NotifySelectables();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
