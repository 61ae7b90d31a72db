#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include "engine/input/input_system.h"

namespace engine {

SdlInput::SdlInput(InputSystem* system) : system_(system) {}

SdlInput::~SdlInput() = default;

void SdlInput::SetScreen(int widthPixels, int heightPixels, float pixelsPerWindowUnit) {
    width_ = widthPixels;
    height_ = heightPixels;
    scale_ = pixelsPerWindowUnit > 0.0f ? pixelsPerWindowUnit : 1.0f;
}

bool SdlInput::Handle(const SDL_Event&) { return false; }

}  // namespace engine
