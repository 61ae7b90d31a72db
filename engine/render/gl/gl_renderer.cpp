/*
 * Draws a whole frame by running the passes in a fixed order over shared caches, one draw list and
 * one set of counters. Draw opens the post-processing, clears, builds the draw list, draws opaque
 * items, sky, blob shadows and transparent items, then particles and text, closes the
 * post-processing and puts the interface on top. Passes depend on the depth and GL state left by
 * earlier ones, so the order is part of the result. The constructor also swaps in the game's font
 * metrics, and the destructor puts the former ones back.
 */
#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/errors.h"
#include "engine/render/draw_registry.h"
#include "engine/render/font/true_type_font_metrics.h"
#include "engine/render/gl/gl_blob_shadow_pass.h"
#include "engine/render/gl/gl_draw_list.h"
#include "engine/render/gl/gl_frame_setup.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_mesh_pass.h"
#include "engine/render/gl/gl_particle_pass.h"
#include "engine/render/gl/gl_post_process.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_sky_pass.h"
#include "engine/render/gl/gl_text_pass.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_pass.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {

std::string GlString(GLenum name) {
    // glGetString gives null on failure, which a std::string must not be built from.
    const GLubyte* text = glGetString(name);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
    // An empty renderer name is the sign that no context answered, so this stops before any pass
    // makes GL objects.
    if (renderer_.empty()) throw InvalidOperationError("the renderer needs a current GL context");
    Application& app = Application::Checked();
    registry_ = &app.System<DrawRegistry>();
    meshes_ = std::make_unique<GlMeshCache>();
    textures_ = std::make_unique<GlTextureCache>();
    drawList_ = std::make_unique<GlDrawList>();
    meshPass_ = std::make_unique<GlMeshPass>();
    skyPass_ = std::make_unique<GlSkyPass>();
    blobPass_ = std::make_unique<GlBlobShadowPass>();
    particles_ = std::make_unique<GlParticlePass>();
    text_ = std::make_unique<GlTextPass>();
    // Takes the atlas and texture of the text pass, so text_ must exist first. The members are
    // declared in the same order, which destroys ui_ before text_.
    ui_ = std::make_unique<GlUiPass>(text_->atlas(), text_->atlasTexture());
    // Texts are measured with the faces they are drawn with, for as long as this renderer draws
    // them; the fonts are loaded for the glyph atlas already.
    const FontMetrics* before = &FontMetrics::Current();
    if (InstallGameFontMetrics()) {
        installedMetrics_ = &FontMetrics::Current();
        previousMetrics_ = dynamic_cast<const ApproximateFontMetrics*>(before) ? nullptr : before;
    }
    postProcess_ = std::make_unique<GlPostProcess>();
    // A rasteriser on the CPU pays per pixel: the scene is drawn smaller than the window and scaled
    // up; the interface stays sharp at full size.
    if (IsSoftware()) UseAutomaticSceneScale();
}

GlRenderer::~GlRenderer() {
    // Restores only while this renderer's metrics are still the current ones, so a set installed
    // later by someone else is left in place.
    if (installedMetrics_ && &FontMetrics::Current() == installedMetrics_) FontMetrics::Install(previousMetrics_);
}

bool IsSoftwareRendererName(const std::string& name) {
    for (const char* part : {"llvmpipe", "softpipe", "swrast", "Software"}) {
        if (name.find(part) != std::string::npos) return true;
    }
    return false;
}

bool GlRenderer::IsSoftware() const { return IsSoftwareRendererName(renderer_); }

void GlRenderer::Finish() const { glFinish(); }

size_t GlRenderer::cachedMeshes() const { return meshes_->size(); }
size_t GlRenderer::cachedTextures() const { return textures_->size(); }

int GlRenderer::meshUploads(const Mesh* mesh) const {
    const GlMesh* entry = meshes_->Find(mesh);
    return entry ? entry->uploads : 0;
}

float SoftwareSceneScale(int width, int height) {
    // The products are taken in double, so large windows cannot overflow an int.
    const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
    // The root turns a share of pixels into a share of each side. 540x960 gives sqrt(291600 /
    // 518400) = 0.75, and 720x1280 gives 0.5625, again 405x720 scene pixels. 1080x1920 would give
    // 0.375 and is held at 0.5.
    const double budget = std::sqrt(double(kSoftwareScenePixels) / pixels);
    return static_cast<float>(std::clamp(budget, double(kSoftwareSceneMinScale), double(kSoftwareSceneScale)));
}

void GlRenderer::SetSceneScale(float scale) {
    // Without this, the next Draw would overwrite the chosen scale.
    automaticSceneScale_ = false;
    postProcess_->SetSceneScale(scale);
}

// Changes only the flag; the scale itself is worked out at the next Draw.
void GlRenderer::UseAutomaticSceneScale() { automaticSceneScale_ = true; }

float GlRenderer::sceneScale() const { return postProcess_->sceneScale(); }

void GlRenderer::SweepCaches() {
    meshes_->Sweep();
    textures_->Sweep();
    ui_->SweepSprites();
}

void GlRenderer::Draw(int width, int height) {
    // Sizes below 1 are raised to 1, so the steps below get a positive width and height.
    width = std::max(width, 1);
    height = std::max(height, 1);
    counters_.Reset();
    const Clock::time_point start = Clock::now();

    // Worked out anew each frame, so a resized window gets its scale before Begin runs.
    if (automaticSceneScale_) postProcess_->SetSceneScale(SoftwareSceneScale(width, height));
    const FrameView view = MakeFrameView(width, height);
    const SkyColors sky = ResolveSkyColors();
    postProcess_->Begin(PostProcessVolume::Blend(), width, height, counters_);
    if (passTiming_) glFinish();
    const Clock::time_point sceneStart = Clock::now();
    // Begin is timed apart from End, and the two are added up in postMs below.
    const double beginMs = std::chrono::duration<double, std::milli>(sceneStart - start).count();

    // glClear respects the depth mask, so with writes off the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(sky.bottom.r, sky.bottom.g, sky.bottom.b, 1.0f);
    // glClearDepthf is ES and GL 4.1; a 3.3 core context has only the double one.
    if (GlIsEs()) {
        glClearDepthf(1.0f);
    } else {
        glClearDepth(1.0);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Build fills the list that Prepare and both mesh draws read, so it comes first. The sky
    // follows the opaque items to use their depth, and the transparent items come later so that
    // they blend over the sky and the shadows.
    drawList_->Build(*registry_, view, *meshes_, counters_);
    meshPass_->Prepare(*drawList_, view, counters_);
    meshPass_->DrawOpaque(*drawList_, *textures_, counters_);
    skyPass_->Draw(view, sky, counters_);
    blobPass_->Draw(*registry_, view, counters_);
    meshPass_->DrawTransparent(*drawList_, *textures_, counters_);
    if (passTiming_) glFinish();
    counters_.sceneMs = MsSince(sceneStart);

    // The particles and the text test against the scene's depth and leave it as it is.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    Clock::time_point passStart = Clock::now();
    particles_->Draw(view, counters_);
    if (passTiming_) glFinish();
    counters_.particlesMs = MsSince(passStart);
    passStart = Clock::now();
    text_->Draw(view, counters_);
    if (passTiming_) glFinish();
    counters_.textMs = MsSince(passStart);
    passStart = Clock::now();
    postProcess_->End(view, counters_);
    if (passTiming_) glFinish();
    counters_.postMs = beginMs + MsSince(passStart);

    // What is drawn after the scene (the interface) starts from GL's own defaults.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
    if (interfaceDrawn_) {
        passStart = Clock::now();
        ui_->Draw(width, height, view, counters_);
        if (passTiming_) glFinish();
        counters_.uiMs = MsSince(passStart);
    }
    ++framesDrawn_;
    // The count is raised before the test, so the first sweep comes after frame 180 and not on the
    // first frame.
    if (framesDrawn_ % kSweepIntervalFrames == 0) SweepCaches();
}

void ReadFramePixels(int width, int height, std::vector<uint8_t>& out) {
    if (width <= 0 || height <= 0) throw ArgumentError("a frame to read needs a positive size");
    const size_t row = static_cast<size_t>(width) * 4;
    out.resize(row * static_cast<size_t>(height));
    // Rows are written without padding, which the row size above assumes whatever alignment was
    // set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        throw InvalidOperationError("reading the frame's pixels failed (GL error " + std::to_string(error) +
                                    ")");
    }
    // GL's first row is the bottom one.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends toward the middle. With a height of 5 it swaps 0 with 4 and 1 with
    // 3, and row 2 stays; a height of 1 swaps nothing.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = out.data() + row * static_cast<size_t>(top);
        uint8_t* b = out.data() + row * static_cast<size_t>(bottom);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
}

}  // namespace engine
