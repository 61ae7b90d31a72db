#pragma once
// SdlInput: turns SDL's input events (mouse, fingers, keys, game controllers) into the engine's input
// events, with positions in screen pixels from the bottom-left. The window platform hands it every
// event it polls.
//
// The left mouse button is a finger, as the scripted input's pointer is: it drives the primary pointer
// and touch 0; the other buttons and a cursor moving with no button held are the mouse's own. What SDL
// synthesises (mouse events from touches, touches from the mouse) is dropped, so nothing counts twice.
// Keys go by their physical place (scancode); repeats are dropped. The first connected game controller
// drives: it is opened when it appears and closed when it goes, the next attached one then takes over,
// and haptics rumble it.
#include <array>
#include <bitset>
#include <cstdint>

#include "engine/core/math/types.h"

union SDL_Event;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_TouchFingerEvent;
struct SDL_KeyboardEvent;

namespace engine {

class InputSystem;
struct InputEvent;

class SdlInput {
public:
    // Without a system the running application's is used at every event. Controllers are opened as SDL
    // reports them added; it reports those attached when its game-controller subsystem starts as well.
    explicit SdlInput(InputSystem* system = nullptr);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The drawable's size in pixels and its ratio to the window's size in SDL's units (1 without high
    // DPI), for turning SDL's positions into screen pixels.
    void SetScreen(int widthPixels, int heightPixels, float pixelsPerWindowUnit);

    // Takes one SDL event; true when it was an input event (also one dropped as synthesised or as a
    // repeat). A lost keyboard focus releases the mouse and cancels the fingers held, and returns false:
    // the window platform has its own use for it.
    bool Handle(const SDL_Event& event);

    // The SDL joystick instance id of the controller that drives, or -1 without one.
    int32_t controllerId() const { return padId_; }

    // The pointer id the left mouse button's touch uses; never one of SDL's fingers.
    static constexpr int64_t kMouseFinger = INT64_MIN;

private:
    void Push(const InputEvent& event);
    Vec2 WindowToScreen(float x, float y) const;
    bool HandleMouseButton(const SDL_MouseButtonEvent& e);
    bool HandleMouseMotion(const SDL_MouseMotionEvent& e);
    bool HandleFinger(const SDL_TouchFingerEvent& e);
    bool HandleKey(const SDL_KeyboardEvent& e);
    void ReleaseAll();

    void OpenFirstController();
    void OpenController(int deviceIndex);
    // Without `announce` the engine is not told (the input goes away with the window).
    void CloseController(bool announce);
    void PushControllerState();
    void PushAxis(int sdlAxis, int16_t value);

    InputSystem* system_;
    int width_ = 0;
    int height_ = 0;
    float scale_ = 1.0f;

    bool mouseFingerDown_ = false;
    std::bitset<3> mouseButtons_;  // right and middle (1, 2) held; 0 is the finger
    Vec2 mouseFingerLast_{0.0f};
    // The fingers down, by their pointer ids; at most as many as the engine follows.
    static constexpr int kMaxFingers = 10;
    std::array<int64_t, kMaxFingers> fingers_{};
    int fingerCount_ = 0;

    int32_t padId_ = -1;
};

}  // namespace engine
