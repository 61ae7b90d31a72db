#pragma once
// The particles' textures on the GPU: the soft disc that systems without a texture of their own draw,
// made here by code, and each system's own texture uploaded the first time it is drawn. An entry is
// keyed by the Texture's address and its owner, so a texture freed by the game (and an address reused
// by a new one) is never mistaken for a live one; freed textures leave the GPU at the next Collect.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// The soft disc: white, opaque at the centre and fading smoothly to nothing at the rim. Read with
// nearest filtering and no mipmaps: particles cover many pixels many times over, software GL pays
// most for filtered taps, and a smooth disc of this size shows no steps either way.
Texture MakeSoftDiscTexture(int size = 128);

class GlParticleTextures {
public:
    // Needs a current GL context; uploads the soft disc.
    GlParticleTextures();
    ~GlParticleTextures();
    GlParticleTextures(const GlParticleTextures&) = delete;
    GlParticleTextures& operator=(const GlParticleTextures&) = delete;

    // The GL texture for `texture` (the soft disc for none); uploads it on first use, counting one in
    // `created`.
    GLuint Get(const TextureRef& texture, int& created);
    // Frees the GPU copies of textures nobody holds any more.
    void Collect();

    GLuint softDisc() const { return softDisc_; }
    // Uploaded textures of systems (the soft disc aside).
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        const Texture* key = nullptr;
        std::weak_ptr<const Texture> owner;
        GLuint id = 0;
    };

    GLuint softDisc_ = 0;
    std::vector<Entry> entries_;
};

// UploadTexture after checking that the pixels fit the size (ArgumentError otherwise); leaves no
// texture bound.
GLuint UploadParticleTexture(const Texture& texture);

}  // namespace engine
