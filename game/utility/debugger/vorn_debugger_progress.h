#pragma once
// A diagnostic progress bar: a horizontal slider with an optional title ("<name> :").
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/templates.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_controls.h"

class VornDebuggerProgress : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> title;

    // The maximum goes first, so that a value above the old maximum is not cut to it.
    void Setup(std::string_view objectName, float maxValue, float value, bool showTitle);
    void SetValue(float value);
    void SetMaxValue(float maxValue);

    // Registers (or replaces) under `name` the template a debug canvas instantiates for each bar: the
    // factory's slider on the root, holding this component, with a bold title above its left end.
    static engine::Template RegisterTemplate(std::string name,
                                             const engine::UIControls::Resources& resources);
    // Builds that tree on `root`.
    static VornDebuggerProgress& Build(engine::GameObject& root,
                                       const engine::UIControls::Resources& resources);

private:
    std::string titleText_;  // reused, so a repeated Setup does not allocate
};
