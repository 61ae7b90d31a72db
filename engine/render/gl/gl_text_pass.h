#pragma once
// GlTextPass: draws every active WorldText (place labels, the podium's place, the map's station
// labels) from the glyph atlas, in the world with the scene's depth, after the transparent items.
#include "engine/render/gl/frame_view.h"

namespace engine {

class GlTextPass {
public:
    // Needs a current GL context.
    GlTextPass();
    ~GlTextPass();
    GlTextPass(const GlTextPass&) = delete;
    GlTextPass& operator=(const GlTextPass&) = delete;

    void Draw(const FrameView& view, FrameCounters& counters);
};

}  // namespace engine
