#pragma once
// GlPostProcess: the screen effects of the blended post-processing volumes (vignette, bloom,
// chromatic aberration, saturation, tint, motion blur). Begin decides whether the frame needs them;
// when it does the scene is drawn into its own target, and End composes that target with the effects
// into the default framebuffer. A neutral profile costs nothing: the scene goes straight to the
// window (unless it is scaled, or the window has no depth buffer of its own, when it is copied up).
//
// The chain, each pass one full-screen triangle:
// - motion blur (when on): a zoom blur toward the screen's centre at an eighth of the resolution on
//   each side (it shows only toward the edges, blended in);
// - bloom (when on): a bright pass at quarter resolution, then two rounds of a Gaussian blur across
//   and down, the second one wider;
// - the composite at the scene's resolution: aberration, the blurred picture toward the edges, bloom
//   added, saturation, tint, vignette; into the window when the scene has the window's size, else
//   into a target of the scene's size that one filtered copy then scales up to the window.
// The targets are made on first use and again only when the window's size changes. Software GL pays
// for every filtered tap, so the composite reads the scene by whole texels (the colour
// split moves by whole pixels) and only the small blurred pictures are filtered.
//
// Motion blur is radial rather than a blend with the previous frame: the camera follows the car, so
// blending frames would smear the car and the road right in front of it (and ghost at low frame
// rates) while what reads as speed is the world streaking past at the edges. The zoom blur leaves the
// centre sharp, grows toward the edges (less toward the bottom, where the car and the road just ahead
// of it are), and needs neither a history buffer nor motion vectors.
//
// Strengths, at 1: vignette darkens the corners fully (0.35 takes a third off); chromatic aberration
// moves red out and blue in by 1.5% of the screen's size in
// the corners; motion blur streaks the corners over 12% of
// their way to the centre; bloom adds its blurred highlights once. Saturation is an offset: 0 keeps
// the colours, -1 is grey, above 0 more vivid. The tint multiplies red, green and blue (its alpha is
// not used).
#include <array>

#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_post_target.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/post_process_volume.h"

namespace engine {

class GlPostProcess {
public:
    // Needs a current GL context; compiles the passes of the race's speed look up front so that it
    // does not stall a frame.
    GlPostProcess();
    ~GlPostProcess();
    GlPostProcess(const GlPostProcess&) = delete;
    GlPostProcess& operator=(const GlPostProcess&) = delete;

    // Binds the framebuffer the scene is to be drawn into (its own target, or the default framebuffer
    // of width × height when the profile is neutral, the scene full size and the window has depth) and returns true when End has work to do. The
    // caller clears what is bound as it would the window (the target has its own depth buffer).
    bool Begin(const PostProcessProfile& profile, int width, int height, FrameCounters& counters);
    // Composes into the default framebuffer; leaves it bound with the full viewport, with the depth
    // test and blending off.
    void End(const FrameView& view, FrameCounters& counters);

    // The scene's target (invalid while no frame has needed one).
    const GlPostTarget& sceneTarget() const { return scene_; }
    // Draws the scene at `scale` (0.25..1) of the window's size on each side, composes it at that
    // size and copies it up to the window with a filtered blit, every frame, effects or not. For a
    // rasteriser on the CPU, where the pixels are the frame's cost and the window is opened without
    // multisampling (a scaling blit cannot write a multisampled window); 1 (the default) draws at
    // full size and sends a neutral frame straight to the window when the window has depth.
    void SetSceneScale(float scale);
    float sceneScale() const { return sceneScale_; }

    // Full-screen passes of the last End, the composite included.
    int lastPasses() const { return lastPasses_; }

private:
    enum Variant { kBloom = 1, kAberration = 2, kMotionBlur = 4, kGrade = 8, kVignette = 16 };

    void RunBloom(FrameCounters& counters);
    void RunMotionBlur(FrameCounters& counters);
    // Draws the composite into what is bound, which has the scene's size.
    void Composite(int variant, FrameCounters& counters);
    // Copies a scene-sized target onto the whole window, filtered, and leaves the window bound.
    void ScaleUp(const GlPostTarget& source, FrameCounters& counters);
    // The composite program of a mix of effects, compiled on first use.
    const GlProgram& Composite(int variant);
    void DrawTriangle(FrameCounters& counters);
    static void SetSourceUnit(const GlProgram& program);

    GlProgram bright_;  // with blur_, made on the first frame with bloom
    GlProgram blur_;
    GlProgram radial_;
    std::array<GlProgram, 32> composites_;  // by Variant bits
    GLuint vao_ = 0;
    GlPostTarget scene_;
    GlPostTarget composed_;  // the composite at the scene's size, when the scene is scaled up
    GlPostTarget motion_;
    GlPostTarget bloomA_;
    GlPostTarget bloomB_;
    PostProcessProfile profile_;
    int width_ = 0;   // of the window
    int height_ = 0;
    int sceneWidth_ = 0;  // of the scene's target
    int sceneHeight_ = 0;
    float sceneScale_ = 1.0f;
    bool windowHasDepth_ = true;  // else every frame is drawn into scene_, effects or not
    bool active_ = false;
    int lastPasses_ = 0;
};

}  // namespace engine
