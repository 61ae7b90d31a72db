/*
 * Draws the enabled blob shadows of a frame as blended quads in a single call. Draw rebuilds the
 * vertices in world space on the CPU, has Reserve enlarge the buffers when needed, uploads and
 * draws. The index pattern is the same for every quad, so it is written only when the capacity
 * grows. The vertex array made in the constructor holds the attribute layout and the index buffer,
 * and all of it needs a current GL context.
 */
#include "engine/render/gl/gl_blob_shadow_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/draw_registry.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine {

GlBlobShadowPass::GlBlobShadowPass() : program_("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);
    // The buffers made at start-up belong to no frame, so their count is thrown away.
    FrameCounters ignored;
    Reserve(32, ignored);
}

GlBlobShadowPass::~GlBlobShadowPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

// At least doubles the capacity, so a slowly rising number of shadows rarely reallocates: 33 quads
// after 32 give room for 64. Quad 1 gets the indices 4, 5, 6, 4, 6, 7.
void GlBlobShadowPass::Reserve(size_t quads, FrameCounters& counters) {
    if (quads <= capacity_) return;
    capacity_ = std::max(quads, capacity_ * 2);
    vertices_.reserve(capacity_ * 4);
    indices_.clear();
    indices_.reserve(capacity_ * 6);
    for (size_t q = 0; q < capacity_; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<uint16_t>(base + corner));
    }
    // The index buffer binding is part of the vertex array's state, so the array is bound first
    // and released before other buffers are touched.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    ++counters.buffersCreated;
}

void GlBlobShadowPass::Draw(const DrawRegistry& registry, const FrameView& view, FrameCounters& counters) {
    if (!view.hasCamera || registry.blobShadows().empty()) return;
    // 16-bit indices hold this many quads.
    constexpr size_t kMaxQuads = 65536 / 4;
    vertices_.clear();
    for (BlobShadow* shadow : registry.blobShadows()) {
        if (!shadow->isActiveAndEnabled() || shadow->opacity <= 0.0f) continue;
        // 16384 quads use vertices 0 to 65535, the full range of a 16-bit index; shadows beyond
        // that are left out of the frame.
        if (vertices_.size() / 4 >= kMaxQuads) break;
        const Mat4& model = shadow->transform().localToWorldMatrix();
        const Vec2 half = shadow->size * 0.5f;
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : corners) {
            // The quad lies in the object's local xz plane, so offset.y and half.y move it along
            // z. Size 2 with offset 0.5 spans -0.5 to 1.5.
            const Vec3 local(shadow->offset.x + c[0] * half.x, shadow->lift, shadow->offset.y + c[1] * half.y);
            vertices_.push_back({Vec3(model * Vec4(local, 1.0f)), Vec3(c[0], c[1], shadow->opacity)});
        }
    }
    const size_t quads = vertices_.size() / 4;
    if (quads == 0) return;
    Reserve(quads, counters);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Fresh storage each frame spares the driver from waiting for draws that still read the
    // previous contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());

    const FrameLighting& l = view.lighting;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(program_.Uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
    const float span = l.fogEnd - l.fogStart;
    // The shader gets the reciprocal of the fog range, 1/450 for 150 to 600; a range of almost
    // nothing or below zero gets 1000 instead of a division by zero.
    glUniform3f(program_.Uniform("uFog"), l.fogStart, span > 1e-3f ? 1.0f / span : 1e3f, l.fog ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Shadows are hidden by nearer surfaces but write no depth themselves, so overlapping ones
    // blend.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The second pair of factors keeps the target's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads toward the viewer in depth, so they win against the ground they lie on.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    // Depth writes have to come back on: later passes rely on them, and even clearing the depth
    // buffer obeys this mask.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++counters.drawCalls;
    counters.triangles += static_cast<int>(quads * 2);
}

}  // namespace engine
