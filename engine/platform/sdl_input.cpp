/*
 * Turns SDL's mouse, touch, keyboard and game-controller events into the engine's InputEvents and
 * pushes them into an InputSystem. Handle sorts each event to a handler, which converts positions
 * to pixels with y growing upward and passes the result to Push. The left mouse button acts as a
 * finger, and one controller at a time is followed. What is held (mouse buttons, fingers) is
 * remembered so that repeats can be dropped and ReleaseAll can let go of it when the window loses
 * focus. SetScreen has to supply the current size before positions come out right.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/platform/haptics.h"

namespace engine {

namespace {

// SDL's axis values run from -32768 to 32767, so the lowest one divides to slightly below -1;
// PushAxis clamps it.
constexpr float kAxisRange = 32767.0f;

// By the key's place, so the steering keys sit under the same fingers on any layout.
KeyCode KeyOf(SDL_Scancode code) {
    // The offset arithmetic needs KeyCode to list its letters unbroken and in SDL's order: C is
    // two past A in both. The digits and function keys below rely on the same.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    // SDL puts 0 after 9, as the keyboard row does.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
        // HandleKey drops None, so a key without an entry here pushes nothing.
        default: return KeyCode::None;
    }
}

// Button::Count for the buttons the engine's pad does not have (the guide button, paddles, touchpad).
GamepadButton ButtonOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Select;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return GamepadButton::Count;
    }
}

// SDL's finger ids are unique per touch device only; mixing in the device keeps two screens apart.
int64_t FingerId(SDL_TouchID device, SDL_FingerID finger) {
    // The product is taken first and then XORed with the finger, in unsigned arithmetic where
    // overflow simply wraps. The same pair gives the same id each time, so a finger's down, moves
    // and up agree; for device 0 the id is the finger's own.
    const uint64_t mixed =
        static_cast<uint64_t>(device) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(finger);
    const auto id = static_cast<int64_t>(mixed);
    // Steps off the one value reserved for the mouse, so that a real finger is not taken for the
    // left button.
    return id == SdlInput::kMouseFinger ? id + 1 : id;
}

bool ControllersStarted() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

}  // namespace

SdlInput::SdlInput(InputSystem* system) : system_(system) {}

// Closes the pad without pushing a disconnection event.
SdlInput::~SdlInput() { CloseController(false); }

// Sizes are in drawable pixels, while SDL's mouse positions come in window units; the ratio
// bridges the two. A ratio that is zero, negative or NaN fails the comparison and becomes 1.
void SdlInput::SetScreen(int widthPixels, int heightPixels, float pixelsPerWindowUnit) {
    width_ = widthPixels;
    height_ = heightPixels;
    scale_ = pixelsPerWindowUnit > 0.0f ? pixelsPerWindowUnit : 1.0f;
}

// Without a system of its own, the current one is looked up again for each event rather than
// remembered.
void SdlInput::Push(const InputEvent& event) { (system_ ? *system_ : InputSystem::Current()).Push(event); }

// Flips y, since SDL counts from the top: at a ratio of 2 and a height of 1920, the window
// position (100, 200) becomes (200, 1520).
Vec2 SdlInput::WindowToScreen(float x, float y) const {
    return {x * scale_, static_cast<float>(height_) - y * scale_};
}

// True means the event is of a kind this class deals with, even if nothing was pushed for it, as
// with the wheel or a second controller. False leaves it to the caller.
bool SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return HandleMouseButton(event.button);
        case SDL_MOUSEMOTION: return HandleMouseMotion(event.motion);
        case SDL_MOUSEWHEEL: return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return HandleFinger(event.tfinger);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return HandleKey(event.key);
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; in the other controller events it is an
            // instance id, which is what padId_ holds. A pad added while another is in use is left
            // unopened.
            if (padId_ < 0) OpenController(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (event.cdevice.which == padId_) {
                // Closing comes first because it resets padId_, and OpenFirstController only
                // searches while that is negative.
                CloseController(true);
                OpenFirstController();
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.which == padId_) PushAxis(event.caxis.axis, event.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const GamepadButton button = ButtonOf(event.cbutton.button);
            if (event.cbutton.which == padId_ && button != GamepadButton::Count)
                Push(InputEvent::PadButton(button, event.type == SDL_CONTROLLERBUTTONDOWN));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED: return true;  // the game-controller events carry what is needed
        case SDL_WINDOWEVENT:
            // Nothing stays held while the window is away: the release would go to another window.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            // Still false after a focus loss, so the caller can act on the window event too.
            return false;
        default: return false;
    }
}

bool SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& e) {
    // SDL also makes mouse events out of touches. HandleFinger reports those touches already, so
    // counting them here would double each one.
    if (e.which == SDL_TOUCH_MOUSEID) return true;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const Vec2 position = WindowToScreen(static_cast<float>(e.x), static_cast<float>(e.y));
    if (e.button == SDL_BUTTON_LEFT) {
        // Drops a change to the state already recorded, such as the real release that arrives
        // after ReleaseAll has let go of the button.
        if (down == mouseFingerDown_) return true;
        mouseFingerDown_ = down;
        mouseFingerLast_ = position;
        Push(down ? InputEvent::TouchDown(kMouseFinger, position)
                  : InputEvent::TouchUp(kMouseFinger, position));
        return true;
    }
    // Right is 1 and middle is 2; other buttons become -1, which the next line must reject before
    // it is used as an index. Slot 0 of mouseButtons_ stays unused, because the left button has
    // its own flag.
    const int button = e.button == SDL_BUTTON_RIGHT ? 1 : e.button == SDL_BUTTON_MIDDLE ? 2 : -1;
    if (button < 0 || mouseButtons_[static_cast<size_t>(button)] == down) return true;
    mouseButtons_[static_cast<size_t>(button)] = down;
    Push(down ? InputEvent::MouseDown(button, position) : InputEvent::MouseUp(button, position));
    return true;
}

// With the left button held, motion is a finger dragging; otherwise it is a plain mouse move. The
// last dragged position is kept because ReleaseAll has no event to take one from.
bool SdlInput::HandleMouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return true;
    const Vec2 position = WindowToScreen(static_cast<float>(e.x), static_cast<float>(e.y));
    if (mouseFingerDown_) {
        mouseFingerLast_ = position;
        Push(InputEvent::TouchMove(kMouseFinger, position));
    } else {
        Push(InputEvent::MouseMove(position));
    }
    return true;
}

// Ignores touches that SDL makes out of the mouse, the reverse of the check in HandleMouseButton.
// On a 540x960 screen, SDL's (0.5, 0.25) becomes (270, 720).
bool SdlInput::HandleFinger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return true;
    const int64_t id = FingerId(e.touchId, e.fingerId);
    // SDL's positions are 0..1 across the window, top to bottom.
    const Vec2 position{e.x * static_cast<float>(width_), (1.0f - e.y) * static_cast<float>(height_)};
    // The end of the fingers held now, not of the array: slots beyond it may still contain old
    // ids. `held == end` therefore means the finger is not recorded.
    auto* const end = fingers_.begin() + fingerCount_;
    auto* const held = std::find(fingers_.begin(), end, id);
    switch (e.type) {
        case SDL_FINGERDOWN:
            // A repeated down is not recorded twice. When the list is full the touch is still
            // pushed, only not remembered.
            if (held == end && fingerCount_ < kMaxFingers) fingers_[static_cast<size_t>(fingerCount_++)] = id;
            Push(InputEvent::TouchDown(id, position));
            break;
        case SDL_FINGERMOTION: Push(InputEvent::TouchMove(id, position)); break;
        default:
            if (held != end) {
                // Closes the gap so the held ids stay at the front: lifting 8 from 7, 8, 9 leaves
                // 7, 9 and a count of 2.
                std::copy(held + 1, end, held);
                --fingerCount_;
            }
            Push(InputEvent::TouchUp(id, position));
            break;
    }
    return true;
}

bool SdlInput::HandleKey(const SDL_KeyboardEvent& e) {
    // SDL repeats the down event while a key is held; only the first one counts as a press.
    if (e.repeat != 0) return true;
    const KeyCode key = KeyOf(e.keysym.scancode);
    if (key != KeyCode::None) Push(InputEvent::Key(key, e.type == SDL_KEYDOWN));
    return true;
}

// Ends what the mouse and the fingers hold: mouse buttons get an ordinary up, fingers a cancel.
// Clearing the records as well makes a second call push nothing.
void SdlInput::ReleaseAll() {
    if (mouseFingerDown_) {
        mouseFingerDown_ = false;
        Push(InputEvent::TouchUp(kMouseFinger, mouseFingerLast_));
    }
    for (size_t button = 1; button < mouseButtons_.size(); ++button) {
        if (mouseButtons_[button]) Push(InputEvent::MouseUp(static_cast<int>(button), mouseFingerLast_));
    }
    mouseButtons_.reset();
    for (int i = 0; i < fingerCount_; ++i) Push(InputEvent::TouchCancel(fingers_[static_cast<size_t>(i)]));
    fingerCount_ = 0;
}

void SdlInput::OpenFirstController() {
    if (!ControllersStarted()) return;
    const int count = SDL_NumJoysticks();
    // Stops at the first pad that opens, since OpenController then sets padId_; one that fails to
    // open leaves it negative and the search goes on.
    for (int i = 0; i < count && padId_ < 0; ++i) OpenController(i);
}

// Takes a device index, as SDL_NumJoysticks counts them, not an instance id. Joysticks that SDL
// has no controller mapping for are passed over.
void SdlInput::OpenController(int deviceIndex) {
    if (!ControllersStarted() || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // The id has to be set before PushControllerState, which finds the pad through it. The
    // connection is pushed ahead of the state so that the values arrive for a pad already
    // announced.
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    Haptics::SetController(padId_);
    Push(InputEvent::PadConnection(true));
    PushControllerState();
}

void SdlInput::CloseController(bool announce) {
    // A negative id means no pad is open, so calling this again does nothing.
    if (padId_ < 0) return;
    // Looked up by id: after SDL shut its subsystem down, the pointer it gave is gone.
    if (ControllersStarted()) {
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(padId_)) SDL_GameControllerClose(pad);
    }
    // Cleared only if haptics still point at this pad, so a controller set there since is left
    // alone.
    if (Haptics::controller() == padId_) Haptics::SetController(-1);
    padId_ = -1;
    if (announce) Push(InputEvent::PadConnection(false));
}

// A controller taking over mid-game may already be held somewhere: its state counts from the start.
void SdlInput::PushControllerState() {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(padId_);
    if (!pad) return;
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        const Sint16 value = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(axis));
        // Only axes away from zero and buttons that are down are pushed; the rest are taken to be
        // at rest.
        if (value != 0) PushAxis(axis, value);
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const GamepadButton button = ButtonOf(b);
        if (button != GamepadButton::Count &&
            SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0)
            Push(InputEvent::PadButton(button, true));
    }
}

void SdlInput::PushAxis(int sdlAxis, int16_t value) {
    const float v = std::clamp(static_cast<float>(value) / kAxisRange, -1.0f, 1.0f);
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX: Push(InputEvent::PadAxis(GamepadAxis::LeftStickX, v)); break;
        // SDL's stick y grows downward.
        case SDL_CONTROLLER_AXIS_LEFTY: Push(InputEvent::PadAxis(GamepadAxis::LeftStickY, -v)); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Push(InputEvent::PadAxis(GamepadAxis::RightStickX, v)); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Push(InputEvent::PadAxis(GamepadAxis::RightStickY, -v)); break;
        // Triggers rest at 0 and run to 1, so anything below zero is cut off, unlike the sticks,
        // which use both signs.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            Push(InputEvent::PadAxis(GamepadAxis::LeftTrigger, std::max(v, 0.0f)));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            Push(InputEvent::PadAxis(GamepadAxis::RightTrigger, std::max(v, 0.0f)));
            break;
        default: break;
    }
}

}  // namespace engine
