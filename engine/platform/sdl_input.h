#pragma once
// SdlInput: turns SDL's input events (mouse, fingers, keys, game controllers) into the engine's input
// events, with positions in screen pixels from the bottom-left. The window platform hands it every
// event it polls.
#include <cstdint>

union SDL_Event;

namespace engine {

class InputSystem;

class SdlInput {
public:
    // Without a system the running application's is used at every event.
    explicit SdlInput(InputSystem* system = nullptr);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The drawable's size in pixels and its ratio to the window's size in SDL's units (1 without high
    // DPI), for turning SDL's positions into screen pixels.
    void SetScreen(int widthPixels, int heightPixels, float pixelsPerWindowUnit);

    // Takes one SDL event; true when it was an input event.
    bool Handle(const SDL_Event& event);

private:
    InputSystem* system_;
    int width_ = 0;
    int height_ = 0;
    float scale_ = 1.0f;
};

}  // namespace engine
