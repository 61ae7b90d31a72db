#pragma once
// GlPostProcess: the screen effects of the blended post-processing volumes (vignette, bloom,
// chromatic aberration, saturation, tint, motion blur). Begin decides whether the frame needs them;
// when it does the scene is drawn into its own target, and End composes that target with the effects
// into the default framebuffer. A neutral profile costs nothing: the scene goes straight to the
// window.
#include "engine/render/gl/frame_view.h"
#include "engine/render/post_process_volume.h"

namespace engine {

class GlPostProcess {
public:
    // Needs a current GL context.
    GlPostProcess();
    ~GlPostProcess();
    GlPostProcess(const GlPostProcess&) = delete;
    GlPostProcess& operator=(const GlPostProcess&) = delete;

    // Binds the framebuffer the scene is to be drawn into (its own target, or the default framebuffer
    // of width × height when the profile is neutral) and returns true when End has work to do.
    bool Begin(const PostProcessProfile& profile, int width, int height, FrameCounters& counters);
    // Composes into the default framebuffer; leaves it bound with the full viewport.
    void End(const FrameView& view, FrameCounters& counters);
};

}  // namespace engine
