#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/errors.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {

std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

Color SkyClearColor() {
    MaterialRef sky = RenderSettings::skybox();
    if (!sky) return kDefaultSkyColor;
    if (sky->HasProperty("_TopColor")) return sky->GetColor("_TopColor");
    if (sky->HasProperty(Material::kMainColor)) return sky->color();
    return kDefaultSkyColor;
}

GlRenderer::GlRenderer() : renderer_(GlString(GL_RENDERER)), version_(GlString(GL_VERSION)) {
    if (renderer_.empty()) throw InvalidOperationError("the renderer needs a current GL context");
}

bool GlRenderer::IsSoftware() const {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (renderer_.find(name) != std::string::npos) return true;
    }
    return false;
}

void GlRenderer::Draw(int width, int height) {
    const Color sky = SkyClearColor();
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++framesDrawn_;
}

void ReadFramePixels(int width, int height, std::vector<uint8_t>& out) {
    if (width <= 0 || height <= 0) throw ArgumentError("a frame to read needs a positive size");
    const size_t row = static_cast<size_t>(width) * 4;
    out.resize(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        throw InvalidOperationError("reading the frame's pixels failed (GL error " + std::to_string(error) +
                                    ")");
    }
    // GL's first row is the bottom one.
    std::vector<uint8_t> swap(row);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = out.data() + row * static_cast<size_t>(top);
        uint8_t* b = out.data() + row * static_cast<size_t>(bottom);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

}  // namespace engine
