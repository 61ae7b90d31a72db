#pragma once
// One finger on the screen as game code sees it during a frame.
#include "engine/core/math/types.h"

namespace engine {

enum class TouchPhase {
    Began,       // the finger went down this frame
    Moved,       // it moved since the previous frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame (the last frame it is reported)
    Canceled,    // the system took it away this frame (the last frame it is reported)
};

struct Touch {
    // Small and reused: the lowest number no other finger holds when this one went down.
    int fingerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0.0f};  // since the previous frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
