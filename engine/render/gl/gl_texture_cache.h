#pragma once
// GlTextureCache: the GPU copies of textures, keyed by the Texture and held by a weak_ptr, so that a
// copy goes once the last holder of its texture lets go (at the next Sweep). Textures are immutable
// once shared, so each is uploaded once.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/gl/frame_view.h"
#include "engine/render/texture.h"

namespace engine {

// Uploads a texture's RGBA8 pixels with its wrap, filter and mipmaps and returns the new GL name (left
// bound). The pixels must be width × height × 4.
GLuint UploadTexture(const Texture& texture);

class GlTextureCache {
public:
    // Needs a current GL context: makes the white texture that stands in for none.
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture's GL name; the white one for none or an empty texture.
    GLuint Get(const TextureRef& texture, FrameCounters& counters);
    GLuint white() const { return white_; }

    void Sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        GLuint name = 0;
        std::weak_ptr<const Texture> owner;
    };

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace engine
