#pragma once
// GlRenderer: the application system that draws each frame into the window's GL context. The window
// platform installs it once its context is current; headless runs have none and pay nothing. A frame
// is the view of Camera::main(): the opaque mesh items of the DrawRegistry, the sky's gradient behind
// them, the blob shadows, the transparent items, then the particles and the world text, all inside
// the post-processing's Begin and End; then every canvas of the interface over the finished picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/math/color.h"
#include "engine/render/gl/renderer.h"

namespace engine {

class DrawRegistry;
class FontMetrics;
class GlBlobShadowPass;
class GlDrawList;
class GlMeshCache;
class GlMeshPass;
class GlParticlePass;
class GlPostProcess;
class GlSkyPass;
class GlTextPass;
class GlUiPass;
class GlTextureCache;
struct Mesh;

// A clear afternoon blue, for scenes that set no sky of their own.
inline constexpr Color kDefaultSkyColor{126.0f / 255.0f, 200.0f / 255.0f, 242.0f / 255.0f, 1.0f};

// The top of the active scene's sky, its main colour when it has no gradient, else kDefaultSkyColor.
Color SkyClearColor();

// The scene's share of the window on each side on a rasteriser on the CPU, up to a window of
// kSoftwareScenePixels / kSoftwareSceneScale² pixels (540x960).
inline constexpr float kSoftwareSceneScale = 0.75f;
// The most pixels a rasteriser on the CPU draws the scene with (three quarters of 540x960 on each
// side): a larger window gets a smaller share, down to kSoftwareSceneMinScale.
inline constexpr int kSoftwareScenePixels = 405 * 720;
inline constexpr float kSoftwareSceneMinScale = 0.5f;

// The scene's share of a width × height window on each side on a rasteriser on the CPU: what the
// frame costs there is its pixels, so a larger window draws about as many scene pixels as 540x960
// does and is scaled up more, never below kSoftwareSceneMinScale (past which the picture turns soft).
float SoftwareSceneScale(int width, int height);

class GlRenderer final : public ApplicationSystem, public Renderer {
public:
    // Every this many frames the caches let go of what their owners have freed.
    static constexpr int kSweepIntervalFrames = 180;

    // Needs a current GL context (3.3 core or ES 3.0). Makes the application's DrawRegistry, and
    // installs the game's font metrics until it goes (when the fonts are there).
    GlRenderer();
    ~GlRenderer() override;

    void Draw(int width, int height) override;
    const FrameCounters& counters() const override { return counters_; }
    void SweepCaches() override;

    // GL_RENDERER and GL_VERSION, as the driver names them.
    const std::string& rendererName() const { return renderer_; }
    const std::string& versionName() const { return version_; }
    // True for Mesa's rasterisers on the CPU, which have no vertical sync to wait for.
    bool IsSoftware() const;
    int framesDrawn() const { return framesDrawn_; }
    // The scene's share of the window on each side (see GlPostProcess::SetSceneScale): on a rasteriser
    // on the CPU chosen each frame from the window's size (SoftwareSceneScale), else 1. SetSceneScale
    // fixes it for every window size until UseAutomaticSceneScale.
    void SetSceneScale(float scale);
    void UseAutomaticSceneScale();
    float sceneScale() const;
    // Waits until the GPU has finished every command given so far (benchmarks time whole frames).
    void Finish() const;
    // With it on, each pass waits for the GPU before its time is taken, so that the counters' pass
    // times hold the drawing itself and not only its submission. For measuring: it stalls the frame.
    void SetPassTiming(bool on) { passTiming_ = on; }

    // Whether the canvases are drawn over the 3D picture (on by default; benchmarks compare).
    void SetInterfaceDrawn(bool on) { interfaceDrawn_ = on; }
    const GlUiPass& interfacePass() const { return *ui_; }

    // GPU copies held now (tests and statistics).
    size_t cachedMeshes() const;
    size_t cachedTextures() const;
    // How often the mesh's GPU copy has been uploaded; 0 when it has none.
    int meshUploads(const Mesh* mesh) const;

private:
    std::string renderer_;
    std::string version_;
    int framesDrawn_ = 0;
    bool passTiming_ = false;
    FrameCounters counters_;
    DrawRegistry* registry_ = nullptr;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlDrawList> drawList_;
    std::unique_ptr<GlMeshPass> meshPass_;
    std::unique_ptr<GlSkyPass> skyPass_;
    std::unique_ptr<GlBlobShadowPass> blobPass_;
    std::unique_ptr<GlParticlePass> particles_;
    std::unique_ptr<GlTextPass> text_;
    std::unique_ptr<GlUiPass> ui_;
    const FontMetrics* installedMetrics_ = nullptr;
    const FontMetrics* previousMetrics_ = nullptr;
    bool interfaceDrawn_ = true;
    bool automaticSceneScale_ = false;
    std::unique_ptr<GlPostProcess> postProcess_;
};

// True for the names Mesa's rasterisers on the CPU give as GL_RENDERER.
bool IsSoftwareRendererName(const std::string& name);

// Reads the back buffer's pixels as RGBA8, rows from the top down (the order of picture files; GL's own
// origin is the bottom-left). `out` is resized to width × height × 4.
void ReadFramePixels(int width, int height, std::vector<uint8_t>& out);

}  // namespace engine
