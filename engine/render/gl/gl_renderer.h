#pragma once
// GlRenderer: the application system that draws each frame into the window's GL context. The window
// platform installs it once its context is current; headless runs have none and pay nothing. For now a
// frame is the active scene's sky colour; the scene and the interface are drawn in Draw once they come.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/math/color.h"

namespace engine {

// A clear afternoon blue, for scenes that set no sky of their own.
inline constexpr Color kDefaultSkyColor{126.0f / 255.0f, 200.0f / 255.0f, 242.0f / 255.0f, 1.0f};

// The colour behind everything: the top of the active scene's sky, its main colour when it has no
// gradient, else kDefaultSkyColor.
Color SkyClearColor();

class GlRenderer final : public ApplicationSystem {
public:
    // Needs a current GL context (3.3 core or ES 3.0).
    GlRenderer();

    // Draws the frame into the default framebuffer of `width` × `height` pixels.
    void Draw(int width, int height);

    // GL_RENDERER and GL_VERSION, as the driver names them.
    const std::string& rendererName() const { return renderer_; }
    const std::string& versionName() const { return version_; }
    // True for Mesa's rasterisers on the CPU, which have no vertical sync to wait for.
    bool IsSoftware() const;
    int framesDrawn() const { return framesDrawn_; }

private:
    std::string renderer_;
    std::string version_;
    int framesDrawn_ = 0;
};

// Reads the back buffer's pixels as RGBA8, rows from the top down (the order of picture files; GL's own
// origin is the bottom-left). `out` is resized to width × height × 4.
void ReadFramePixels(int width, int height, std::vector<uint8_t>& out);

}  // namespace engine
