/*
 * Couples a slider with a title label as one progress bar. Build makes both parts on a given
 * object and stores pointers to them in the component; RegisterTemplate wraps Build so that bars
 * can be made from a named template. Setup and the setters use those pointers directly, so both
 * must be set before any of them is called.
 */
#include "game/utility/debugger/vorn_debugger_progress.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

void VornDebuggerProgress::Setup(std::string_view objectName, float maxValue, float value, bool showTitle) {
    // The maximum goes first so the value meets its new range: going from 100 to 200 with a value
    // of 150, the other order would set 150 against the old limit.
    slider->SetMaxValue(maxValue);
    slider->SetValue(value);
    if (showTitle) {
        // "Speed" becomes "Speed :". The member string keeps its capacity, so repeated calls with
        // the same name need no new memory.
        titleText_.assign(objectName);
        titleText_.append(" :");
        title->SetText(titleText_);
    }
    title->gameObject().SetActive(showTitle);
}

void VornDebuggerProgress::SetValue(float value) { slider->SetValue(value); }

void VornDebuggerProgress::SetMaxValue(float maxValue) { slider->SetMaxValue(maxValue); }

engine::Template VornDebuggerProgress::RegisterTemplate(std::string name,
                                                        const engine::UIControls::Resources& resources) {
    // Captured by value: the builder can run long after the caller's resources are gone.
    return engine::Templates::Register(std::move(name),
                                       [resources](engine::GameObject& root) { Build(root, resources); });
}

VornDebuggerProgress& VornDebuggerProgress::Build(engine::GameObject& root,
                                                  const engine::UIControls::Resources& resources) {
    engine::Slider& bar = engine::UIControls::BuildSlider(root, resources);
    engine::GameObject& titleObject = engine::CreateUIChild(root, "Title");
    engine::RectTransform& rect = engine::RectTransform::Of(titleObject);
    // Anchored along the root's top edge with a lower-left pivot, the title sits just above the
    // bar. The width delta of 0 makes it as wide as the bar, and it is 24 high.
    rect.SetAnchors(engine::Vec2(0.0f, 1.0f), engine::Vec2(1.0f, 1.0f));
    rect.SetPivot(engine::Vec2(0.0f, 0.0f));
    rect.SetAnchoredPosition(engine::Vec2(0.0f));
    rect.SetSizeDelta(engine::Vec2(0.0f, 24.0f));
    engine::Text& label = engine::UIControls::BuildText(titleObject, resources);
    rect.SetSizeDelta(engine::Vec2(0.0f, 24.0f));  // the factory's text size would undo the stretch
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetColor(engine::Color::white());
    // Keeps the title from catching pointer input.
    label.SetRaycastTarget(false);
    label.SetAlignment(engine::TextAnchor::LowerLeft);

    auto& progress = root.AddComponent<VornDebuggerProgress>();
    progress.slider = &bar;
    progress.title = &label;
    return progress;
}
