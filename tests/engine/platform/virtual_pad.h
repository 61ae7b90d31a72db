#pragma once
// SDL's joystick and game-controller subsystems for a test, and game controllers attached to them as SDL
// virtual joysticks: real SDL from the device down, only the hardware is missing. No window or video
// driver is needed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/sdl_input.h"

namespace testing_support {

class SdlControllers {
public:
    SdlControllers() {
        if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
            throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    }
    ~SdlControllers() { SDL_Quit(); }
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;

    // What a window platform does every frame: each pending event to the input.
    static void PumpInto(engine::SdlInput& input) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.Handle(event);
    }
};

class VirtualPad {
public:
    struct Rumble {
        Uint16 low;
        Uint16 high;
    };

    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual test pad";
        desc.userdata = this;
        desc.Rumble = &VirtualPad::OnRumble;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0)
            throw std::runtime_error(std::string("SDL_JoystickAttachVirtualEx: ") + SDL_GetError());
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_) throw std::runtime_error(std::string("SDL_JoystickOpen: ") + SDL_GetError());
        id_ = SDL_JoystickInstanceID(joystick_);
        // A released trigger reads as the bottom of SDL's axis range.
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    ~VirtualPad() { Detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    SDL_JoystickID instanceId() const { return id_; }

    // Values as a game controller reports them: sticks -32768..32767 (y down), triggers 0..32767.
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // The virtual pad's mapping spreads a trigger over the joystick axis's whole range.
        const int raw = !trigger ? value : value >= 32767 ? 32767 : value * 2 - 32768;
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(raw < -32768 ? -32768 : raw));
    }
    void SetButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }

    // Unplugs it; SDL reports the removal at the next poll.
    void Detach() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        }
    }

    const std::vector<Rumble>& rumbles() const { return rumbles_; }

private:
    static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high) {
        // SDL stops a timed rumble by itself with a request of zero; only the game's requests count.
        if (low != 0 || high != 0) static_cast<VirtualPad*>(self)->rumbles_.push_back({low, high});
        return 0;
    }

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
    std::vector<Rumble> rumbles_;
};

}  // namespace testing_support
