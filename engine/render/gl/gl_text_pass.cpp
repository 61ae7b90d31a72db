/*
 * Draws labels that stand in the world as glyph quads from a shared distance-field atlas. Draw
 * walks the registered texts, takes each one's glyph block from a cache keyed by the text's
 * address, works out its model matrix, culls by depth, sorts, and writes the survivors as
 * world-space vertices on the CPU. Laying out comes before the atlas upload, and buffers grow
 * before vertices are copied in, because growing discards their contents. The index buffer holds
 * one repeating quad pattern, so a draw is just a range of quads.
 */
#include "engine/render/gl/gl_text_pass.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/draw_registry.h"

namespace engine {

namespace {

// Texels become 0..1 coordinates here, with the size the atlas has at draw time, so the vertices
// can be built before Sync has settled that size.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uTexelSize;
uniform vec3 uCamera;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
    vUv = aTexel * uTexelSize;
    vColor = aColor;
    vDistance = length(aPosition - uCamera);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The field is 0.5 on the outline; a ramp one screen pixel wide around it antialiases at any size.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uAtlas;
uniform vec4 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), 1 when on
out vec4 fragColor;
void main() {
    float field = texture(uAtlas, vUv).r;
    float ramp = max(fwidth(field), 1e-4);
    float coverage = clamp((field - 0.5) / ramp + 0.5, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    float fog = uFog.z * clamp((vDistance - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor.rgb, fog), vColor.a * coverage);
}
)";

// Both the first buffer size and the base of the doubling in EnsureCapacity: 1024 quads are 4096
// vertices and 6144 indices.
constexpr size_t kInitialQuads = 1024;

}  // namespace

GlTextPass::GlTextPass()
    : atlas_(GlyphAtlas::Shared()),
      texture_(atlas_),
      program_("world text", kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The element buffer binding is stored in the bound vertex array, so this has to come after
    // glBindVertexArray; later code gets the index buffer back by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    // Setup work goes to a throwaway counter, so it does not show up in a frame's figures.
    FrameCounters ignored;
    EnsureCapacity(kInitialQuads, ignored);
    texture_.Sync(ignored);
    cache_.reserve(128);
    visible_.reserve(128);
    vertices_.reserve(kInitialQuads * 4);
}

GlTextPass::~GlTextPass() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Grows both buffers by doubling and never shrinks them: 1500 quads on a capacity of 1024 give
// 2048. The old vertices are lost, so this must run before the frame's glBufferSubData, and it
// leaves no vertex array bound.
void GlTextPass::EnsureCapacity(size_t quads, FrameCounters& counters) {
    if (quads <= capacityQuads_) return;
    size_t capacity = std::max(capacityQuads_, kInitialQuads);
    while (capacity < quads) capacity *= 2;
    // The indices of every quad are the same pattern; they only change when the buffer grows.
    std::vector<uint32_t> indices(capacity * 6);
    for (size_t quad = 0; quad < capacity; ++quad) {
        const auto first = static_cast<uint32_t>(quad * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2, in MakeGlyphQuad's corner
        // order; quad 1 gives 4, 5, 6, 4, 6, 7.
        const uint32_t pattern[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(std::begin(pattern), std::end(pattern), indices.begin() + static_cast<std::ptrdiff_t>(quad * 6));
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    capacityQuads_ = capacity;
    counters.buffersCreated += 2;
}

// The entry is found by address but trusted only if every input still matches, so a new text at a
// dead one's address is laid out again unless it would look the same. Colour is not compared,
// because Append applies it afresh each frame. The returned reference stays valid while other
// texts are added, since unordered_map does not move its elements.
const GlTextPass::Layout& GlTextPass::LayoutOf(const WorldText& text) {
    Layout& layout = cache_[&text];
    layout.lastFrame = frame_;
    if (layout.text == text.text() && layout.fontSize == text.fontSize && layout.characterSize == text.characterSize &&
        layout.bold == text.bold && layout.anchor == text.anchor && layout.laidOut)
        return layout;
    layout.text = text.text();
    layout.fontSize = text.fontSize;
    layout.characterSize = text.characterSize;
    layout.bold = text.bold;
    layout.anchor = text.anchor;
    layout.laidOut = true;
    // One line of the font is lineHeight() units tall, so the em is that over the face's line height.
    const FontStyle style = text.bold ? FontStyle::Bold : FontStyle::Normal;
    // The normal face sets the em for bold text too, so switching weight does not change the size.
    const float em = text.lineHeight() / atlas_.fonts().face(FontStyle::Normal).lineHeightEm();
    const Vec2 pivot = WorldText::AnchorPivot(text.anchor);
    LayOutText(layout.text, style, em, pivot.x, atlas_, layout.block);
    // The block spans from 0 to its size, so a pivot of (0.5, 0.5) on a block 4 by 1 gives (-2,
    // -0.5) and puts its middle on the object's origin.
    layout.offset = -pivot * Vec2(layout.block.width, layout.block.height);
    ++layouts_;
    return layout;
}

Mat4 GlTextPass::ModelOf(const WorldText& text, const FrameView& view) const {
    const Transform& transform = text.transform();
    if (!text.faceCamera) return transform.localToWorldMatrix();
    // Turned about its own up axis until its forward (the way a reader looks) points away from the camera.
    const Vec3 position = transform.position();
    const Vec3 up = glm::normalize(transform.up());
    Vec3 away = position - view.cameraPosition;
    // Removing the part along up leaves a direction perpendicular to it, so the text only turns
    // about that axis and does not tilt towards a higher or lower camera.
    away -= up * glm::dot(away, up);
    // With the camera almost exactly on the up axis nothing is left to normalize, so the object's
    // own forward is used instead of dividing by nearly zero.
    const Vec3 forward = glm::dot(away, away) > 1e-8f ? glm::normalize(away) : glm::normalize(transform.forward());
    const Vec3 right = glm::cross(up, forward);
    // The three axes are unit vectors, so the object's scale has to be put back into the columns.
    const Vec3 scale = transform.lossyScale();
    return Mat4(Vec4(right * scale.x, 0), Vec4(up * scale.y, 0), Vec4(forward * scale.z, 0), Vec4(position, 1));
}

void GlTextPass::Append(const Visible& item) {
    const Color32 color = Color32::FromColor(item.text->color);
    const Mat4& m = item.model;
    const Vec2 offset = item.layout->offset;
    for (const LaidOutGlyph& glyph : item.layout->block.glyphs) {
        const Vec2 lo = glyph.min + offset, hi = glyph.max + offset;
        const GlyphQuad shape = MakeGlyphQuad(lo, hi, glyph.texelMin, glyph.texelMax);
        for (int i = 0; i < 4; ++i) {
            const Vec4 world = m * Vec4(shape.corners[i], 0, 1);
            vertices_.push_back({world.x, world.y, world.z, shape.texels[i].x, shape.texels[i].y, {color.r, color.g, color.b, color.a}});
        }
    }
}

// With 10 registered texts the sweep starts above 52 entries. It must follow the LayoutOf calls of
// the same frame: the entries that visible_ points to then carry the current stamp and survive. A
// registered text skipped for being empty or transparent may lose its entry and is simply laid out
// again.
void GlTextPass::ForgetVanished(size_t registered) {
    // Texts that left the registry keep their entry for a while; sweep when they outnumber the living.
    if (cache_.size() <= registered * 2 + 32) return;
    std::erase_if(cache_, [&](const auto& entry) { return entry.second.lastFrame != frame_; });
}

void GlTextPass::Draw(const FrameView& view, FrameCounters& counters) {
    const auto started = std::chrono::steady_clock::now();
    ++frame_;
    DrawRegistry* registry = DrawRegistry::Find();
    if (!registry || !view.hasCamera || registry->worldTexts().empty()) return;

    visible_.clear();
    for (const WorldText* text : registry->worldTexts()) {
        if (text->text().empty() || text->color.a <= 0.0f) continue;
        // Called before the depth cull, so a text out of view is still stamped and keeps its
        // layout.
        const Layout& layout = LayoutOf(*text);
        if (layout.block.glyphs.empty()) continue;
        const Mat4 model = ModelOf(*text, view);
        const Vec2 size(layout.block.width, layout.block.height);
        const Vec3 centre(model * Vec4(layout.offset + 0.5f * size, 0, 1));
        // A bounding sphere: half the block's diagonal times the larger of the x and y scales. A
        // block 4 by 3 at scale 2 has a radius of 2.5 * 2 = 5.
        const float radius = 0.5f * glm::length(size) *
                             std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), 1e-6f});
        const float depth = glm::dot(centre - view.cameraPosition, view.cameraForward);
        // Only the camera plane and the far plane are tested, each widened by the radius; texts
        // off to the sides are left to GL's clipping.
        if (depth < -radius || depth > view.farPlane + radius) continue;
        visible_.push_back({text, &layout, model, depth});
    }
    ForgetVanished(registry->worldTexts().size());
    if (visible_.empty()) {
        counters.textMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return;
    }
    // Depth-tested texts first, then those over everything; farthest first within each, for blending.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        if (a.text->alwaysOnTop != b.text->alwaysOnTop) return !a.text->alwaysOnTop;
        return a.depth > b.depth;
    });
    vertices_.clear();
    size_t testedQuads = 0;
    for (const Visible& item : visible_) {
        Append(item);
        // The sort put depth-tested texts first, so the last value stored is the length of that
        // prefix. With 12 tested quads and 5 on top, the calls below draw (0, 12) and (12, 5).
        if (!item.text->alwaysOnTop) testedQuads = vertices_.size() / 4;
    }
    const size_t quads = vertices_.size() / 4;
    EnsureCapacity(quads, counters);
    texture_.Sync(counters);  // after laying out, which may have packed new glyphs

    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());

    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, &view.viewProjection[0][0]);
    // Read after Sync, because a grown atlas changes the size.
    glUniform2f(program_.Uniform("uTexelSize"), 1.0f / static_cast<float>(texture_.width()),
                1.0f / static_cast<float>(texture_.height()));
    glUniform3f(program_.Uniform("uCamera"), view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    const FrameLighting& light = view.lighting;
    glUniform4f(program_.Uniform("uFogColor"), light.fogColor.r, light.fogColor.g, light.fogColor.b, 1.0f);
    // The shader multiplies by this inverse: fog from 50 to 250 gives 1/200, so a distance of 150
    // is half fogged. The floor avoids a division by zero when start and end coincide.
    glUniform3f(program_.Uniform("uFog"), light.fogStart, 1.0f / std::max(light.fogEnd - light.fogStart, 1e-3f),
                light.fog ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glUniform1i(program_.Uniform("uAtlas"), 0);

    glEnable(GL_BLEND);
    // Alpha adds up separately so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // a label seen from behind still shows
    const auto drawQuads = [&](size_t first, size_t count) {
        if (count == 0) return;
        // The last argument is a byte offset into the bound index buffer; quad 12 starts at 12 * 6
        // * 4 = 288.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++counters.drawCalls;
        counters.triangles += static_cast<int>(count * 2);
    };
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    drawQuads(0, testedQuads);
    glDisable(GL_DEPTH_TEST);
    drawQuads(testedQuads, quads - testedQuads);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth writes must come back on, as a depth clear also obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    counters.textMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace engine
