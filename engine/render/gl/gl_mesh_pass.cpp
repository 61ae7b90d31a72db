/*
 * Draws a frame's ordered items with few draw calls and state changes. Prepare has to run first:
 * it writes one instance record per item in draw order, builds the programs the list needs and
 * gives them the frame's uniforms. The opaque and transparent passes then walk the two parts of
 * that same order, split at firstTransparent, so a position in the order is also a position in the
 * instance buffer. The list must therefore stay unchanged from Prepare until both passes are done.
 */
#include "engine/render/gl/gl_mesh_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <vector>

#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/material.h"

namespace engine {

namespace {

// What sets the variants apart: all are built from the same two shader sources, with different
// defines.
struct ProgramRecipe {
    const char* name;
    std::vector<std::string> defines;
};

// By DrawProgram.
ProgramRecipe Recipe(DrawProgram program) {
    switch (program) {
        case DrawProgram::Lit: return {"lit mesh", {"LIT"}};
        case DrawProgram::LitTextured: return {"lit textured mesh", {"LIT", "TEXTURED"}};
        case DrawProgram::Unlit: return {"unlit mesh", {}};
        case DrawProgram::UnlitTextured: return {"unlit textured mesh", {"TEXTURED"}};
        case DrawProgram::LitDoubleSided: return {"lit double-sided mesh", {"LIT", "DOUBLE_SIDED"}};
        case DrawProgram::LitTexturedDoubleSided:
            return {"lit textured double-sided mesh", {"LIT", "TEXTURED", "DOUBLE_SIDED"}};
    }
    // Reached only by a value outside the enumerators, which falls back to the plain lit program.
    return {"lit mesh", {"LIT"}};
}

}  // namespace

GlMeshPass::GlMeshPass() {
    // The plain lit program draws nearly every scene; the others come with the first item that needs
    // them. On a CPU rasteriser every program held keeps its compiled code for the run (megabytes
    // each), so a variant no scene asks for is never made.
    Program(DrawProgram::Lit);
    // This makes only the buffer's name; its storage comes with Prepare.
    glGenBuffers(1, &instanceBuffer_);
    instances_.reserve(2048);
}

const GlProgram& GlMeshPass::Program(DrawProgram which) {
    GlProgram& program = programs_[static_cast<size_t>(which)];
    if (!program.valid()) {
        const ProgramRecipe recipe = Recipe(which);
        program = GlProgram(recipe.name, shaders::kMeshVertex, shaders::kMeshFragment, recipe.defines);
        // glUniform1i acts on the program in use, so the bind comes first. The sampler then keeps
        // unit 0, the unit DrawRange binds its textures to.
        program.Use();
        glUniform1i(program.Uniform("uTexture"), 0);
    }
    return program;
}

GlMeshPass::~GlMeshPass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Uniform values belong to a program object, so each program needs its own copy of the frame's
// values. The program is left bound.
void GlMeshPass::SetFrameUniforms(const GlProgram& program, const FrameView& view) {
    const FrameLighting& l = view.lighting;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(l.sunDirection));
    glUniform3f(program.Uniform("uSunColor"), l.sunColor.r, l.sunColor.g, l.sunColor.b);
    glUniform3f(program.Uniform("uAmbientSky"), l.ambientSky.r, l.ambientSky.g, l.ambientSky.b);
    glUniform3f(program.Uniform("uAmbientGround"), l.ambientGround.r, l.ambientGround.g, l.ambientGround.b);
    glUniform3f(program.Uniform("uFogColor"), l.fogColor.r, l.fogColor.g, l.fogColor.b);
    const float span = l.fogEnd - l.fogStart;
    // Sends the start, the inverse length and an on/off switch: fog from 50 to 250 gives 50, 0.005
    // and 1. A span of 0.001 or less, even a negative one, sends 1000 instead of dividing by it.
    glUniform3f(program.Uniform("uFog"), l.fogStart, span > 1e-3f ? 1.0f / span : 1e3f, l.fog ? 1.0f : 0.0f);
}

void GlMeshPass::Prepare(const GlDrawList& list, const FrameView& view, FrameCounters& counters) {
    instances_.clear();
    for (uint32_t index : list.order()) {
        const DrawItem& item = list.items()[index];
        // Record n belongs to order()[n], not to items()[n]; DrawRange computes its byte offsets
        // from that.
        instances_.push_back({item.model, item.tint});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t needed = instances_.size();
    if (needed > instanceCapacity_) {
        // Half as much again is kept spare: 1000 items make room for 1500, and the least is 256.
        instanceCapacity_ = std::max(needed + needed / 2, size_t(256));
        ++counters.buffersCreated;
    }
    // Orphaning the storage lets the driver hand out fresh memory while last frame's draws still read.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    if (needed > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(needed * sizeof(Instance)), instances_.data());
    }
    // Every program the list needs exists before the frame's uniforms go out.
    for (const DrawItem& item : list.items()) Program(item.program);
    // Programs kept from earlier frames are refreshed too, even when this list has no item for
    // them.
    for (const GlProgram& program : programs_) {
        if (program.valid()) SetFrameUniforms(program, view);
    }
}

void GlMeshPass::DrawOpaque(const GlDrawList& list, GlTextureCache& textures, FrameCounters& counters) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    DrawRange(list, 0, list.firstTransparent(), textures, counters);
}

void GlMeshPass::DrawTransparent(const GlDrawList& list, GlTextureCache& textures, FrameCounters& counters) {
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent items are still hidden by opaque ones in front, but write no depth that would
    // cut out those drawn after them.
    glDepthMask(GL_FALSE);
    DrawRange(list, list.firstTransparent(), list.order().size(), textures, counters);
    // The mask also governs glClear, so a later depth clear would do nothing if writes stayed off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlMeshPass::DrawRange(const GlDrawList& list, size_t begin, size_t end, GlTextureCache& textures,
                           FrameCounters& counters) {
    // An empty range leaves the GL state untouched.
    if (begin >= end) return;
    const std::vector<DrawItem>& items = list.items();
    const std::vector<uint32_t>& order = list.order();
    // Indices -1 force the first item to set everything.
    const GlProgram* program = nullptr;
    const Material* material = nullptr;
    const GlMesh* mesh = nullptr;
    int culling = -1;
    // Unlike the others this starts at a real value, which has to match the GL_CW set below.
    bool mirrored = false;
    int blend = -1;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise seen from the front, in the left-handed frame the camera keeps on screen.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);

    size_t i = begin;
    while (i < end) {
        const DrawItem& item = items[order[i]];
        // If items 5, 6 and 7 of the order match and 8 differs, runEnd stops at 8 and three
        // instances are drawn.
        size_t runEnd = i + 1;
        while (runEnd < end && SameBatch(items[order[runEnd]], item)) ++runEnd;
        const auto instanceCount = static_cast<GLsizei>(runEnd - i);

        // Read straight from the array: Prepare has built it already, and one first built here
        // would lack the frame's uniforms.
        const GlProgram* wanted = &programs_[static_cast<size_t>(item.program)];
        if (wanted != program) {
            program = wanted;
            program->Use();
            // The material's uniforms were sent to the previous program, so they must be sent
            // again even if the material is the same.
            material = nullptr;
        }
        if (item.material != material) {
            material = item.material;
            const Color color = material->color();
            const Color emission = material->emission();
            glUniform4f(program->Uniform("uColor"), color.r, color.g, color.b, color.a);
            glUniform3f(program->Uniform("uEmission"), emission.r, emission.g, emission.b);
            glUniform2f(program->Uniform("uTextureScale"), material->textureScale.x, material->textureScale.y);
            glUniform1f(program->Uniform("uVertexColors"), material->vertexColors ? 1.0f : 0.0f);
            glUniform1f(program->Uniform("uFogToBlack"), material->blend == BlendMode::Additive ? 1.0f : 0.0f);
            if (material->mainTexture) glBindTexture(GL_TEXTURE_2D, textures.Get(material->mainTexture, counters));
            const int wantCulling = material->doubleSided ? 0 : 1;
            if (wantCulling != culling) {
                culling = wantCulling;
                if (culling) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
            }
            const int wantBlend = static_cast<int>(material->blend);
            // Opaque materials skip this, as their pass runs with blending off.
            if (wantBlend != blend && material->blend != BlendMode::Opaque) {
                blend = wantBlend;
                if (material->blend == BlendMode::Additive) {
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                } else {
                    // Alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and an
                    // opaque target stays at 1.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
            }
        }
        if (item.mesh != mesh) {
            mesh = item.mesh;
            // Must come before the attribute pointers, which are recorded in the bound vertex
            // array. The GL_ARRAY_BUFFER binding is not part of it, so the instance buffer stays
            // bound.
            glBindVertexArray(mesh->vao);
        }
        if (item.mirrored != mirrored) {
            mirrored = item.mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        // No base instance before GL 4.2 / ES 3.2: the instance attributes point at the run's first one.
        const size_t first = i * sizeof(Instance);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        // A matrix attribute takes four locations, one per column. With 80-byte instances, a run
        // starting at item 3 has its columns at bytes 240, 256, 272 and 288, and its tint at 304.
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(kAttribModel0 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(first + column * sizeof(Vec4)));
        }
        glVertexAttribPointer(kAttribTint, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(first + offsetof(Instance, tint)));
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(size_t(item.indexStart) * sizeof(uint32_t)),
                                instanceCount);
        ++counters.drawCalls;
        counters.triangles += static_cast<int>(item.indexCount / 3) * instanceCount;
        i = runEnd;
    }
    // With no vertex array bound, a later index buffer bind can't land in the last mesh's. Culling
    // and winding return to the values set at the top.
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

}  // namespace engine
