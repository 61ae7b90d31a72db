#pragma once
// What the frame loop needs from the machine: a clock that says how long the last frame took, and the
// window's events. The headless platform runs a virtual clock; a windowed platform a real one.
namespace engine {

class Platform {
public:
    virtual ~Platform() = default;

    // Waits as the platform paces frames and returns the seconds since the previous frame began.
    // `frameInterval` is 1/targetFrameRate when the game asks for a rate without vertical sync,
    // 0 when frames run as fast as they can (or the display paces them).
    virtual double BeginFrame(double frameInterval) = 0;
    // Reads pending window and input events.
    virtual void PollEvents() {}
    // Shows the rendered frame.
    virtual void Present() {}
    // True once the user asked to close the game (the window's close button).
    virtual bool QuitRequested() const { return false; }
    virtual bool IsHeadless() const = 0;
};

}  // namespace engine
