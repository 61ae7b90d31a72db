#pragma once
// GlSkyPass: the sky's gradient over every pixel the scene left empty: one triangle at the far plane,
// drawn after the opaque items with the depth test so that covered pixels cost nothing. The colour of
// a pixel follows its view direction (bottom colour at the horizon and below, top colour overhead),
// so the sky turns with the camera.
#include <epoxy/gl.h>

#include "engine/render/gl/frame_view.h"
#include "engine/render/gl/gl_frame_setup.h"
#include "engine/render/gl/gl_program.h"

namespace engine {

class GlSkyPass {
public:
    GlSkyPass();
    ~GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;

    void Draw(const FrameView& view, const SkyColors& sky, FrameCounters& counters);

private:
    GlProgram program_;
    GLuint vao_ = 0;  // no attributes: core contexts still want one bound
};

}  // namespace engine
