#pragma once
// Selectable: the base of buttons, toggles and sliders. It reacts only while it is interactable and
// every canvas group above it is, and tints its target graphic by state (normal, pressed, disabled).
#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class SelectionTransition { None, ColorTint };
enum class SelectionState { Normal, Pressed, Disabled };

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // The own flag and every canvas group above.
    bool IsInteractable() const;

    SelectionTransition transition() const { return transition_; }
    void SetTransition(SelectionTransition transition);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    // The graphic tinted by state; by default the graphic on the same object.
    Graphic* targetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    bool isPressed() const { return pressed_; }
    SelectionState currentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Shows the state again (the groups above tell it when their interactable flag changes).
    void RefreshVisualState();

protected:
    Selectable() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool IsActiveAndInteractable() const { return isActiveAndEnabled() && IsInteractable(); }

private:
    bool interactable_ = true;
    SelectionTransition transition_ = SelectionTransition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> target_;
    bool pressed_ = false;
};

}  // namespace engine
