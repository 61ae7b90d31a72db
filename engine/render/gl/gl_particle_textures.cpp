/*
 * Builds the soft disc's pixels on the CPU, uploads textures after a size check, and keeps one GL
 * copy per live texture. Get serves from that list and adds to it; Collect and the destructor
 * delete from it. A cached copy is returned without looking at the pixels, so later changes to a
 * live texture's pixels do not reach the GPU.
 */
#include "engine/render/gl/gl_particle_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/render/gl/gl_texture_cache.h"

namespace engine {

Texture MakeSoftDiscTexture(int size) {
    // A single pixel would have its centre at radius 0 and come out fully opaque, with no fade at
    // all.
    if (size < 2) throw ArgumentError("a soft disc needs at least 2 pixels a side");
    Texture disc;
    disc.name = "ParticleSoftDisc";
    disc.width = size;
    disc.height = size;
    disc.wrap = TextureWrap::Clamp;
    disc.filter = TextureFilter::Nearest;
    disc.mipmaps = false;
    disc.pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float half = 0.5f * static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres, so the disc is symmetric: at size 128, x = 63 and x =
            // 64 give -0.0078 and +0.0078.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // 1 - r² squared: full at the centre, a soft shoulder, and zero with zero slope at the rim,
            // so that neither the edge of the quad nor a ring shows.
            const float falloff = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            // The clamp above must come before this squaring: in the corner of a 128 disc 1 - r²
            // is about -0.97, which would square to an almost opaque 0.94.
            const float alpha = falloff * falloff;
            uint8_t* p = disc.pixels.data() + (static_cast<size_t>(y) * size + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return disc;
}

GLuint UploadParticleTexture(const Texture& texture) {
    // The signs are tested before the casts, where a negative size would turn huge; multiplying as
    // size_t keeps large sizes from overflowing int.
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() != static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4) {
        throw ArgumentError("particle texture '" + texture.name + "' has no RGBA8 pixels of its size");
    }
    const GLuint id = UploadTexture(texture);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

GlParticleTextures::GlParticleTextures() : softDisc_(UploadParticleTexture(MakeSoftDiscTexture())) {
    entries_.reserve(16);
}

GlParticleTextures::~GlParticleTextures() {
    for (const Entry& entry : entries_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &softDisc_);
}

GLuint GlParticleTextures::Get(const TextureRef& texture, int& created) {
    if (!texture) return softDisc_;
    for (Entry& entry : entries_) {
        if (entry.key != texture.get()) continue;
        // Neither owner ordering before the other means both share one control block. This works
        // on an expired owner too, and the weak_ptr keeps the old block allocated, so a new owner
        // cannot compare equal to it.
        const bool sameOwner = !entry.owner.owner_before(texture) && !texture.owner_before(entry.owner);
        if (sameOwner) return entry.id;
        // The address of a freed texture now belongs to another one.
        glDeleteTextures(1, &entry.id);
        entry.id = UploadParticleTexture(*texture);
        entry.owner = texture;
        ++created;
        return entry.id;
    }
    // The upload finishes before the list changes, so a texture rejected with ArgumentError leaves
    // no entry behind.
    entries_.push_back(Entry{texture.get(), texture, UploadParticleTexture(*texture)});
    ++created;
    return entries_.back().id;
}

void GlParticleTextures::Collect() {
    for (size_t i = 0; i < entries_.size();) {
        if (entries_[i].owner.expired()) {
            glDeleteTextures(1, &entries_[i].id);
            // The last entry fills the gap and i stays put, so the moved entry is checked next;
            // order is free because Get scans the whole list.
            entries_[i] = std::move(entries_.back());
            entries_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace engine
