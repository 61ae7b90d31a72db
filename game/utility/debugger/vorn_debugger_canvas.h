#pragma once
// On-screen diagnostics made at run time on a screen-space canvas: labels, switches and progress bars,
// each known by the name of its object and pinned to one of nine points of the canvas. Drawing again
// under a name updates that element (its place and size stay as first drawn); removing a name destroys
// it. Redrawing the same values every frame changes nothing and allocates nothing.
//
// Put it on the canvas object and give it sprites with SetupResources (or leave them empty for plain
// white pictures). Bars are instances of `progressTemplate`; without one, the canvas builds the
// standard bar (VornDebuggerProgress::Build) with its own sprites.
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math/color.h"
#include "engine/core/ref.h"
#include "engine/core/templates.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_controls.h"
#include "game/utility/debugger/anchors.h"
#include "game/utility/debugger/vorn_debugger_progress.h"

namespace Vorn::Utility::Debugger {

class VornDebuggerCanvas : public engine::Behaviour {
public:
    engine::Template progressTemplate;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::Toggle>> toggles;
    std::vector<engine::Ref<VornDebuggerProgress>> progressBars;
    engine::UIControls::Resources UIresources;

    void SetupResources(engine::SpritePtr background, engine::SpritePtr standard, engine::SpritePtr checkmark,
                        engine::SpritePtr knob);

    static Anchor GetAnchor(Anchors anchor);
    static void SetRectAnchor(engine::RectTransform& rect, Anchors anchor);

    // `rect` is the anchored position (x, y) and the size (width, height).
    void DrawText(std::string_view objectName, const engine::Rect& rect, Anchors anchor,
                  std::string_view text, const engine::Color& clr, int32_t fontSize, engine::FontStyle style);
    void RemoveText(std::string_view objectName);
    // Sets the switch through its own setter, so its listeners hear of a change.
    void DrawToggle(std::string_view objectName, const engine::Rect& rect, Anchors anchor, bool enabled,
                    std::string_view label);
    void DrawProgress(std::string_view objectName, const engine::Rect& rect, Anchors anchor, float value,
                      float maxValue, bool showTitle);
    void RemoveProgress(std::string_view objectName);

private:
    // Pins a new element's object under the canvas at `rect`.
    void Place(engine::GameObject& element, std::string_view objectName, const engine::Rect& rect,
               Anchors anchor);
    // KeyError when the template's root has no VornDebuggerProgress.
    VornDebuggerProgress& InstantiateBar();
};

}  // namespace Vorn::Utility::Debugger
