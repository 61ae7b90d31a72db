/*
 * Draws named diagnostics in immediate style while keeping the elements between calls. Each draw
 * call searches its list by object name, builds and places an element if none is found, then
 * applies the current values to the new or existing one. Labels, switches and bars have separate
 * lists, so one name can be used once in each. The lists hold references only; the objects
 * themselves are children of the canvas.
 */
#include "game/utility/debugger/vorn_debugger_canvas.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Vorn::Utility::Debugger {

namespace {

// The first live element of the list whose object has the name.
template <class T>
typename std::vector<engine::Ref<T>>::iterator FindByName(std::vector<engine::Ref<T>>& list,
                                                          std::string_view name) {
    // A linear search. References whose object is gone are passed over, so drawing under such a
    // name builds a new element.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (T* element = it->Get(); element && element->gameObject().name() == name) return it;
    }
    return list.end();
}

}  // namespace

// The sprites are handed over when an element is built, so call this before the first draw that
// should use them.
void VornDebuggerCanvas::SetupResources(engine::SpritePtr background, engine::SpritePtr standard,
                                        engine::SpritePtr checkmark, engine::SpritePtr knob) {
    UIresources.background = std::move(background);
    UIresources.standard = std::move(standard);
    UIresources.checkmark = std::move(checkmark);
    UIresources.knob = std::move(knob);
}

Anchor VornDebuggerCanvas::GetAnchor(Anchors anchor) {
    const engine::Vec2 point = AnchorPoint(anchor);
    return Anchor{point, point, point};
}

// Using the anchor point as pivot too puts the element's own corner on the canvas's matching
// corner. For TopRight both are (1, 1), so a position of (-10, -10) moves it 10 units inward on
// each axis.
void VornDebuggerCanvas::SetRectAnchor(engine::RectTransform& rect, Anchors anchor) {
    const engine::Vec2 point = AnchorPoint(anchor);
    rect.SetAnchors(point, point);
    rect.SetPivot(point);
}

void VornDebuggerCanvas::Place(engine::GameObject& element, std::string_view objectName,
                               const engine::Rect& rect, Anchors anchor) {
    // The name is the key later searches compare. Bars need this most: they are created as
    // "Progress" or from the template, not under the caller's name.
    element.SetName(std::string(objectName));
    element.transform().SetParent(&transform(), false);
    engine::RectTransform& layout = engine::RectTransform::Of(element);
    // Anchors and pivot go first, because position and size are measured from them. As both
    // anchors are one point, the size delta is the full size.
    SetRectAnchor(layout, anchor);
    layout.SetAnchoredPosition(rect.position());
    layout.SetSizeDelta(rect.size());
}

void VornDebuggerCanvas::DrawText(std::string_view objectName, const engine::Rect& rect, Anchors anchor,
                                  std::string_view text, const engine::Color& clr, int32_t fontSize,
                                  engine::FontStyle style) {
    auto found = FindByName(texts, objectName);
    engine::Text* label = found != texts.end() ? found->Get() : nullptr;
    if (!label) {
        // Made right under the canvas, in the canvas's own scene (which need not be the active one).
        label = &engine::UIControls::BuildText(engine::CreateUIChild(gameObject(), std::string(objectName)), UIresources);
        Place(label->gameObject(), objectName, rect, anchor);
        // Listed only once it is placed; from here on the same name finds this label.
        texts.emplace_back(label);
    }
    label->SetText(text);
    label->SetColor(clr);
    label->SetFontSize(fontSize);
    label->SetFontStyle(style);
}

void VornDebuggerCanvas::RemoveText(std::string_view objectName) {
    auto found = FindByName(texts, objectName);
    if (found == texts.end()) {
        engine::Log::Info("'{}' text not founded!", objectName);
        return;
    }
    // Taken before the erase, which invalidates the iterator. With the entry gone first, a new
    // draw under this name builds a fresh label even if the old object still exists.
    engine::Text* label = found->Get();
    texts.erase(found);
    engine::Object::Destroy(&label->gameObject());
}

void VornDebuggerCanvas::DrawToggle(std::string_view objectName, const engine::Rect& rect, Anchors anchor,
                                    bool enabled, std::string_view label) {
    auto found = FindByName(toggles, objectName);
    engine::Toggle* toggle = found != toggles.end() ? found->Get() : nullptr;
    if (!toggle) {
        toggle = &engine::UIControls::BuildToggle(engine::CreateUIChild(gameObject(), std::string(objectName)), UIresources);
        Place(toggle->gameObject(), objectName, rect, anchor);
        toggles.emplace_back(toggle);
    }
    toggle->SetIsOn(enabled);
    // A switch with no text below it is left unlabelled.
    if (auto* text = toggle->GetComponentInChildren<engine::Text>(true)) text->SetText(label);
}

void VornDebuggerCanvas::DrawProgress(std::string_view objectName, const engine::Rect& rect, Anchors anchor,
                                      float value, float maxValue, bool showTitle) {
    auto found = FindByName(progressBars, objectName);
    VornDebuggerProgress* bar = found != progressBars.end() ? found->Get() : nullptr;
    if (!bar) {
        // A bar comes from the template when one is set; either way it still has to be placed and
        // renamed below.
        bar = progressTemplate ? &InstantiateBar()
                               : &VornDebuggerProgress::Build(engine::CreateUIChild(gameObject(), "Progress"),
                                                              UIresources);
        Place(bar->gameObject(), objectName, rect, anchor);
        progressBars.emplace_back(bar);
    }
    // Runs on each draw, so the title follows showTitle and the range follows maxValue after the
    // first draw too.
    bar->Setup(objectName, maxValue, value, showTitle);
}

VornDebuggerProgress& VornDebuggerCanvas::InstantiateBar() {
    engine::GameObject& instance = engine::Instantiate(progressTemplate, &transform());
    auto* bar = instance.GetComponent<VornDebuggerProgress>();
    if (!bar) {
        // The instance already hangs under the canvas; without this a bad template would leave one
        // more stray object at each attempt.
        engine::Object::Destroy(&instance);
        throw engine::KeyError("template '" + progressTemplate.name() + "' has no VornDebuggerProgress");
    }
    return *bar;
}

void VornDebuggerCanvas::RemoveProgress(std::string_view objectName) {
    auto found = FindByName(progressBars, objectName);
    if (found == progressBars.end()) {
        engine::Log::Info("'{}' progress not founded!", objectName);
        return;
    }
    // Same order as for labels: take the pointer, drop the entry, then destroy the whole object
    // and not just the component.
    VornDebuggerProgress* bar = found->Get();
    progressBars.erase(found);
    engine::Object::Destroy(&bar->gameObject());
}

}  // namespace Vorn::Utility::Debugger
