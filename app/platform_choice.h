#pragma once
// Which platform a run gets: the window, a window on SDL's offscreen driver for a picture without a
// display (or with --headless), or the headless platform.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/platform/platform.h"

namespace engine {
class HeadlessPlatform;
class SdlWindowPlatform;
}  // namespace engine

namespace app {

struct ChosenPlatform {
    std::unique_ptr<engine::Platform> platform;
    // Whichever of the two `platform` is; the other is null.
    engine::SdlWindowPlatform* window = nullptr;
    engine::HeadlessPlatform* headless = nullptr;
    // Frames take exactly 1/60 s of game time and nothing waits.
    bool virtualClock = true;
    // Whether the sound card (or SDL's dummy driver) is to be opened.
    bool openAudio = false;
    // Why nothing could run; the platform is null then.
    std::string error;
};

// True when an X or Wayland display is there to open a window on.
bool HasDisplay();

ChosenPlatform ChoosePlatform(const ParseResult& parsed);

}  // namespace app
