/*
 * Fills the background with a gradient from a single triangle whose corners the vertex shader
 * derives from gl_VertexID. Draw scales the camera's right and up vectors to the view's extent, so
 * the shader can rebuild each pixel's direction. It expects the scene's depth to be in place
 * already.
 */
#include "engine/render/gl/gl_sky_pass.h"

#include <cmath>

#include "engine/core/math/mathf.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine {

GlSkyPass::GlSkyPass() : program_("sky", shaders::kSkyVertex, shaders::kSkyFragment) {
    glGenVertexArrays(1, &vao_);
}

GlSkyPass::~GlSkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlSkyPass::Draw(const FrameView& view, const SkyColors& sky, FrameCounters& counters) {
    // The clamp keeps the half angle below 90 degrees, where the tangent has no bound. A 60 degree
    // field of view gives tan(30°), about 0.577.
    const float tanHalf = std::tan(Mathf::Clamp(view.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    const float aspect = float(view.width) / float(view.height);
    const Vec3 right = view.cameraRight * (tanHalf * aspect);
    const Vec3 up = view.cameraUp * tanHalf;
    program_.Use();
    glUniform3f(program_.Uniform("uForward"), view.cameraForward.x, view.cameraForward.y, view.cameraForward.z);
    glUniform3f(program_.Uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(program_.Uniform("uUp"), up.x, up.y, up.z);
    glUniform3f(program_.Uniform("uTopColor"), sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(program_.Uniform("uBottomColor"), sky.bottom.r, sky.bottom.g, sky.bottom.b);
    glEnable(GL_DEPTH_TEST);
    // The triangle lies at depth 1.0, the same as the cleared buffer, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++counters.drawCalls;
    ++counters.triangles;
}

}  // namespace engine
