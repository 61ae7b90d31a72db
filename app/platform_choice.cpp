#include "app/platform_choice.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/sdl_window_platform.h"
#include "engine/ui/sprites/builtin_sprites.h"

namespace app {

namespace {

constexpr double kVirtualFrameTime = 1.0 / 60.0;

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The gold coin of the currencies: the most recognisable of our own sprites at icon size.
engine::WindowIcon Icon() {
    const engine::SpritePtr sprite = engine::BuiltinSprites::Get("coin");
    const engine::SpriteImage& image = sprite->image();
    const engine::Rect& rect = sprite->rect();
    engine::WindowIcon icon;
    icon.width = static_cast<int>(rect.width);
    icon.height = static_cast<int>(rect.height);
    icon.rgba.reserve(size_t(icon.width) * size_t(icon.height) * 4);
    const int left = static_cast<int>(rect.x);
    const int bottom = static_cast<int>(rect.y);
    // Sprites keep their bottom row first; icons their top row.
    for (int y = icon.height - 1; y >= 0; --y) {
        for (int x = 0; x < icon.width; ++x) {
            const engine::Color32 c = image.At(left + x, bottom + y);
            icon.rgba.insert(icon.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return icon;
}

ChosenPlatform Headless() {
    ChosenPlatform chosen;
    auto platform = std::make_unique<engine::HeadlessPlatform>(kVirtualFrameTime);
    chosen.headless = platform.get();
    chosen.platform = std::move(platform);
    return chosen;
}

}  // namespace

bool HasDisplay() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

ChosenPlatform ChoosePlatform(const ParseResult& parsed) {
    const Options& options = parsed.options;
    const bool picture = options.screenshot.has_value();
    if (options.headless && !picture) return Headless();
    if (!picture && !HasDisplay() && !Set("SDL_VIDEODRIVER")) {
        engine::Log::Warning("no display found; running headless");
        return Headless();
    }
    // A picture without a display, or of a headless run, is drawn by a real GL context with no window on
    // any screen.
    if (picture && (options.headless || !HasDisplay())) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    engine::WindowPlatformSettings settings;
    if (parsed.widthGiven) settings.window.width = options.width;
    if (parsed.heightGiven) settings.window.height = options.height;
    settings.window.fullscreen = options.fullscreen;
    // The renderer draws the scene into its own target on a CPU rasteriser.
    settings.window.depthOnCpuRasteriser = false;
    try {
        settings.window.icon = Icon();
    } catch (const std::exception& e) {
        engine::Log::Warning("the window has no icon: {}", e.what());
    }
    if (options.headless) settings.virtualFrameTime = kVirtualFrameTime;

    ChosenPlatform chosen;
    try {
        auto platform = std::make_unique<engine::SdlWindowPlatform>(settings);
        chosen.window = platform.get();
        chosen.platform = std::move(platform);
    } catch (const std::exception& e) {
        if (picture) {
            chosen.error = std::string("the picture needs a GL context: ") + e.what();
            return chosen;
        }
        engine::Log::Warning("the window could not open ({}); running headless", e.what());
        return Headless();
    }
    chosen.virtualClock = options.headless;
    chosen.openAudio = !options.headless;
    return chosen;
}

}  // namespace app
