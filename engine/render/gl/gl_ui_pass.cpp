/*
 * Draws the interface's canvases in few draw calls. Build walks the active canvases from back to
 * front and turns graphics into vertices plus pieces, each a range of indices with its bounds.
 * Neighbouring screen canvases share a batch, and Order sorts a batch's pieces so that pictures
 * and glyphs gather into runs without changing what covers what. Upload then copies the result to
 * the GPU, and Draw issues at most one call per run. Vertices stay where they were written; only
 * indices are reordered, from raw_ into indices_.
 */
#include "engine/render/gl/gl_ui_pass.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Glyph vertices carry atlas texels and are scaled here; picture vertices already carry 0..1 atlas
// coordinates. GLYPHS, defined for one of the two programs, picks between them.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;
uniform mat4 uTransform;
uniform vec2 uGlyphTexel;
out vec2 vUv;
out vec4 vColor;
out vec3 vGlow;
void main() {
#ifdef GLYPHS
    vUv = aUv * uGlyphTexel;
#else
    vUv = aUv;
#endif
    vColor = aColor;
    vGlow = aExtra.rgb;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// Two small programs rather than one that branches: on a rasteriser on the CPU the branch and the
// second texture cost more than the draws they save. Pictures read the sprite atlas (plain colour
// reads its white square) and add an image's glow; glyphs read the distance field, 0.5 on the
// outline, antialiased over one screen pixel. Empty pixels (the corners of a rounded sprite, the air
// around a glyph) blend to exactly what was there; dropping them with a discard was measured to cost
// more on the CPU rasteriser than blending them.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vGlow;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
#ifdef GLYPHS
    float field = texture(uAtlas, vUv).r;
    float ramp = max(fwidth(field), 1e-4);
    float coverage = clamp((field - 0.5) / ramp + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
#else
    vec4 picture = texture(uAtlas, vUv);
    fragColor = vec4(vColor.rgb * picture.rgb + vGlow * picture.a, vColor.a * picture.a);
#endif
}
)";

// Past this many pieces in one batch, the pieces are drawn in their own order without looking for
// overlaps (more draws, no quadratic search).
constexpr size_t kMaxLayeredPieces = 512;

bool Overlap(Vec2 aLo, Vec2 aHi, Vec2 bLo, Vec2 bHi) {
    return aLo.x < bHi.x && bLo.x < aHi.x && aLo.y < bHi.y && bLo.y < aHi.y;
}

constexpr size_t kInitialVertices = 4096;

void Pack(uint8_t out[4], const Color& c) {
    const Color32 b = Color32::FromColor(c);
    out[0] = b.r, out[1] = b.g, out[2] = b.b, out[3] = b.a;
}

}  // namespace

// Keeps references to the glyph atlas and its texture, so both must outlive this pass.
GlUiPass::GlUiPass(GlyphAtlas& glyphs, GlTextAtlasTexture& glyphTexture)
    : glyphs_(glyphs),
      glyphTexture_(glyphTexture),
      pictures_("interface pictures", kVertexShader, kFragmentShader),
      glyphProgram_("interface glyphs", kVertexShader, kFragmentShader, {"GLYPHS"}) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Recorded in the vertex array, which is why Upload can fill the index buffer after binding
    // only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, extra)));
    vertexCapacity_ = kInitialVertices;
    // Sized for quads, which take 6 indices for 4 vertices: 4096 vertices go with 6144 indices.
    indexCapacity_ = kInitialVertices * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_ * sizeof(uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    vertices_.reserve(vertexCapacity_);
    indices_.reserve(indexCapacity_);
    raw_.reserve(indexCapacity_);
    batches_.reserve(8);
    pieces_.reserve(256);
    order_.reserve(256);
    runs_.reserve(16);
    scratch_.vertices.reserve(256);
    scratch_.indices.reserve(512);
    pictures_.Use();
    // A sampler's unit is kept by its program, so setting it once is enough: sprites on unit 0 and
    // glyphs on unit 1, matching the bindings in Draw.
    glUniform1i(pictures_.Uniform("uAtlas"), 0);
    glyphProgram_.Use();
    glUniform1i(glyphProgram_.Uniform("uAtlas"), 1);
    glUseProgram(0);
}

GlUiPass::~GlUiPass() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Appends one quad per visible glyph and gathers the whole text into a single piece, so Order
// moves it as a unit.
void GlUiPass::AddText(const Text& text, const Rect& rect, const Mat4& model, float alpha, bool world) {
    // The field reaches GlyphAtlas::kPadding texels beyond each outline, room for effects the interface
    // does not draw: each quad keeps a pixel and a half of it on screen for the antialiased edge and
    // leaves the rest out, so far fewer empty pixels are shaded.
    const float pixelsPerUnit = std::max(glm::length(Vec3(model[0])), 1e-6f);
    const float paddingEm = float(GlyphAtlas::kPadding) / GlyphAtlas::kEmPixels;
    // The bounds start inside out, so the first corner sets both through min and max. The index
    // count is filled in at the end, once the visible glyphs are known.
    Piece piece{static_cast<uint32_t>(raw_.size()), 0, Vec2(1e30f), Vec2(-1e30f), 0, true};
    text.ForEachGlyph(rect, [&](const PlacedGlyph& placed) {
        Color color = placed.color;
        color.a *= alpha;
        if (color.a <= 0.0f) return;
        const AtlasGlyph& glyph = glyphs_.Glyph(placed.run->style, placed.code);
        if (!glyph.HasQuad()) return;
        const float size = placed.run->size;
        // For example, with 0.125 em of padding and 24 pixels to the em, 1.5 / 24 = 0.0625 em is
        // kept and 0.0625 em cut. At 8 pixels the edge would need 0.1875 em, more than there is,
        // so the inset stops at 0 and the whole quad is drawn.
        const float insetEm = std::max(0.0f, paddingEm - 1.5f / std::max(size * pixelsPerUnit, 1e-3f));
        const Vec2 lo = placed.pen + (glyph.planeMin + insetEm) * size;
        const Vec2 hi = placed.pen + (glyph.planeMax - insetEm) * size;
        // The same inset in atlas texels; cutting the quad and its texels by equal amounts keeps
        // the glyph's shape and scale unchanged.
        const float insetTexels = insetEm * GlyphAtlas::kEmPixels;
        const GlyphQuad shape = MakeGlyphQuad(lo, hi, glyph.texelMin + insetTexels, glyph.texelMax - insetTexels);
        uint8_t packed[4];
        Pack(packed, color);
        const auto first = static_cast<uint32_t>(vertices_.size());
        for (int i = 0; i < 4; ++i) {
            const Vec4 p = model * Vec4(shape.corners[i], 0.0f, 1.0f);
            Vertex& v = vertices_.emplace_back();
            // Screen canvases are flattened to z = 0, because the projection in Draw keeps only
            // depths from -1 to 1 and would clip a graphic placed further out.
            v.x = p.x, v.y = p.y, v.z = world ? p.z : 0.0f;
            v.u = shape.texels[i].x, v.v = shape.texels[i].y;
            std::copy(packed, packed + 4, v.color);
            v.extra[0] = v.extra[1] = v.extra[2] = v.extra[3] = 0;
            piece.lo = glm::min(piece.lo, Vec2(p));
            piece.hi = glm::max(piece.hi, Vec2(p));
        }
        const uint32_t quad[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        raw_.insert(raw_.end(), quad, quad + 6);
    });
    piece.count = static_cast<uint32_t>(raw_.size()) - piece.first;
    // A text whose glyphs were all skipped has added no indices, so it leaves no piece behind.
    if (piece.count > 0) pieces_.push_back(piece);
}

// Sends texts to AddText and turns any other graphic's own mesh into one piece. The group's alpha
// is multiplied into the vertices here, so graphics of differently faded groups can still share a
// draw.
void GlUiPass::AddGraphic(const Graphic& graphic, const Rect& rect, const GroupState& groups, bool world,
                          FrameCounters& counters) {
    const float alpha = groups.alpha;
    if (alpha <= 0.0f || graphic.color().a * graphic.rendererColor().a <= 0.0f) return;
    const Mat4& model = graphic.transform().localToWorldMatrix();
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        AddText(*text, rect, model, alpha, world);
        return;
    }
    // One mesh buffer is reused for every graphic, so it has to be emptied first or the previous
    // graphic's triangles would be drawn again.
    scratch_.Clear();
    graphic.PopulateMesh(scratch_, rect);
    if (scratch_.indices.empty()) return;

    std::optional<GlUiSpriteAtlas::Placement> placement;
    uint8_t glow[4] = {0, 0, 0, 0};
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        if (image->sprite()) placement = sprites_.Place(image->sprite()->sharedImage(), counters);
        if (image->material()) {
            Color emission = image->material()->color();
            // The fragment shader adds only the glow's red, green and blue, weighted by the
            // picture's alpha, so the emission's own alpha is dropped.
            emission.a = 0.0f;
            Pack(glow, emission);
        }
    }
    const Vec2 white = sprites_.white();
    const auto first = static_cast<uint32_t>(vertices_.size());
    Piece piece{static_cast<uint32_t>(raw_.size()), static_cast<uint32_t>(scratch_.indices.size()), Vec2(1e30f),
                Vec2(-1e30f), 0, false};
    for (const UIVertex& source : scratch_.vertices) {
        const Vec4 p = model * Vec4(source.position, 0.0f, 1.0f);
        // Maps the sprite's own coordinates into its place in the atlas: offset 0.25 and scale 0.5
        // take u = 1 to 0.75. Without a placement every vertex reads the white square, and the
        // vertex colour comes through unchanged.
        const Vec2 uv = placement ? placement->offset + source.uv * placement->scale : white;
        Color color = source.color;
        color.a *= alpha;
        Vertex& v = vertices_.emplace_back();
        v.x = p.x, v.y = p.y, v.z = world ? p.z : 0.0f;
        v.u = uv.x, v.v = uv.y;
        Pack(v.color, color);
        std::copy(glow, glow + 4, v.extra);
        piece.lo = glm::min(piece.lo, Vec2(p));
        piece.hi = glm::max(piece.hi, Vec2(p));
    }
    // The mesh counts its vertices from 0, so its indices are shifted to where they landed in
    // vertices_: with first = 100, index 2 becomes 102.
    for (uint32_t index : scratch_.indices) raw_.push_back(first + index);
    pieces_.push_back(piece);
}

void GlUiPass::AddCanvas(Canvas& canvas, FrameCounters& counters) {
    const bool world = canvas.renderMode() == RenderMode::WorldSpace;
    // Each world canvas gets a batch of its own, while consecutive screen canvases extend the last
    // one. Screen, screen, world, world, screen makes four batches.
    if (batches_.empty() || batches_.back().world != world || world) {
        batches_.push_back(Batch{static_cast<uint32_t>(pieces_.size()), 0, world});
    }
    ForEachGraphicInDrawOrder(canvas, [&](Graphic& graphic, const Rect& rect, const GroupState& groups) {
        AddGraphic(graphic, rect, groups, world, counters);
    });
    // Counted from the batch's first piece rather than from this canvas's, so a batch shared by
    // several canvases covers them all.
    batches_.back().pieceCount = static_cast<uint32_t>(pieces_.size()) - batches_.back().firstPiece;
}

// Gives each piece a layer, sorts by it, and copies the pieces' indices out in the new order,
// opening a run whenever the kind changes.
void GlUiPass::Order(const Batch& batch) {
    // A piece may go to an earlier draw than its place in the order as long as nothing it overlaps
    // and that comes before it would then be drawn after it. Layers: within one, pictures go before
    // glyphs; a piece rises above every earlier piece it overlaps, one layer further when that piece
    // is a glyph and it is a picture. World-space batches keep their order.
    const uint32_t begin = batch.firstPiece, end = batch.firstPiece + batch.pieceCount;
    const bool layered = !batch.world && batch.pieceCount <= kMaxLayeredPieces;
    order_.clear();
    for (uint32_t i = begin; i < end; ++i) {
        Piece& piece = pieces_[i];
        piece.layer = 0;
        for (uint32_t j = begin; j < i; ++j) {
            const Piece& before = pieces_[j];
            if (layered && !Overlap(before.lo, before.hi, piece.lo, piece.hi)) continue;
            // A glyph over a picture can share its layer, since pictures are drawn first there,
            // but a picture over a glyph cannot. Picture A, text B on A and picture C on B get
            // layers 0, 0 and 1.
            const int needed = before.layer + (before.glyph && !piece.glyph ? 1 : 0);
            // Without layering, each earlier piece counts as overlapping and any change of kind
            // adds a layer, so the sort keeps the original order: picture, picture, text, text,
            // picture become 0, 0, 1, 1, 2.
            piece.layer = std::max(piece.layer, layered ? needed : before.layer + (before.glyph != piece.glyph));
        }
        order_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        const Piece& x = pieces_[a];
        const Piece& y = pieces_[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.glyph != y.glyph) return !x.glyph;
        // Within a layer and kind, the original order decides, so overlapping texts still cover
        // each other correctly; std::sort alone does not keep equal elements in order.
        return a < b;
    });
    // Reset for each batch, so a run never spans two: a run has a single world flag and thus a
    // single transform.
    bool open = false;
    for (uint32_t index : order_) {
        const Piece& piece = pieces_[index];
        if (!open || runs_.back().glyph != piece.glyph) {
            runs_.push_back(Run{static_cast<uint32_t>(indices_.size()), 0, piece.glyph, batch.world});
            open = true;
        }
        indices_.insert(indices_.end(), raw_.begin() + piece.first, raw_.begin() + piece.first + piece.count);
        runs_.back().count += piece.count;
    }
}

// Clears everything it fills, so Draw can call it a second time in the same frame.
void GlUiPass::Build(FrameCounters& counters) {
    vertices_.clear();
    indices_.clear();
    raw_.clear();
    batches_.clear();
    pieces_.clear();
    runs_.clear();
    CanvasRegistry* registry = CanvasRegistry::current();
    if (!registry) return;
    const std::vector<Canvas*>& frontToBack = registry->FrontToBack();
    // Walked in reverse, back to front: nothing here tests depth, so what is drawn later covers
    // what came before.
    for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
        if ((*it)->isActiveAndEnabled()) AddCanvas(**it, counters);
    }
    // Only after all canvases are added, since a screen batch can keep growing until another one
    // is started.
    for (const Batch& batch : batches_) Order(batch);
}

// Grows a buffer by doubling when the frame needs more, so 5000 vertices on 4096 give 8192, then
// overwrites it from the start. The vertex array is left bound for the draws that follow.
void GlUiPass::Upload(FrameCounters& counters) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (vertices_.size() > vertexCapacity_) {
        while (vertexCapacity_ < vertices_.size()) vertexCapacity_ *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
        ++counters.buffersCreated;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    if (indices_.size() > indexCapacity_) {
        while (indexCapacity_ < indices_.size()) indexCapacity_ *= 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_ * sizeof(uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
        ++counters.buffersCreated;
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                    indices_.data());
}

void GlUiPass::Draw(int width, int height, const FrameView& view, FrameCounters& counters) {
    const auto started = std::chrono::steady_clock::now();
    Build(counters);
    // Atlas positions are baked into the vertices, so after a repack the whole frame has to be
    // built again before anything is uploaded.
    if (sprites_.overflowed()) {
        // What this frame placed before the atlas ran out is packed anew with the rest.
        sprites_.Repack();
        Build(counters);
    }
    if (!indices_.empty()) {
        // Follows Build, which looks up the glyphs, so any packed on the way are on the GPU before
        // the draws and the size read below is the current one.
        glyphTexture_.Sync(counters);
        Upload(counters);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_.id());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sprites_.id());
        glyphProgram_.Use();
        glUniform2f(glyphProgram_.Uniform("uGlyphTexel"), 1.0f / float(std::max(glyphTexture_.width(), 1)),
                    1.0f / float(std::max(glyphTexture_.height(), 1)));
        // One unit is one pixel, with the origin at the lower left.
        const Mat4 screen = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The window's alpha stays opaque: a picture read back is what the screen shows.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, width, height);
        for (const Run& run : runs_) {
            if (run.count == 0) continue;
            // World canvases need the camera's matrix; without a camera they are left out, and
            // screen canvases still draw.
            if (run.world && !view.hasCamera) continue;
            const GlProgram& program = run.glyph ? glyphProgram_ : pictures_;
            program.Use();
            // Set for every run, because each program keeps its own copy and a batch may switch
            // between the screen and the camera.
            glUniformMatrix4fv(program.Uniform("uTransform"), 1, GL_FALSE,
                               &(run.world ? view.viewProjection : screen)[0][0]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(run.firstIndex) * sizeof(uint32_t)));
            ++counters.drawCalls;
            ++counters.uiDrawCalls;
            counters.triangles += static_cast<int>(run.count / 3);
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        // GL's default blend function, put back for colour and alpha alike after the separate one
        // above.
        glBlendFunc(GL_ONE, GL_ZERO);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    counters.uiMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace engine
