#pragma once
// GlUiSpriteAtlas: every sprite picture the interface shows, packed into one RGBA texture so that a
// frame's images draw from a single texture. A picture is packed the first time it is drawn (the
// engine's own sprites when the atlas is made) with its edge pixels repeated into a margin, so linear
// filtering never bleeds a neighbour in. Pictures whose owners are gone are forgotten by Sweep. When a
// picture finds no room, overflowed() says so; the caller then calls Repack, which empties the atlas,
// and builds its frame again, so that only what is in use is packed. A picture larger than the whole
// atlas is refused (drawn as plain colour, warned once).
#include <epoxy/gl.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math/types.h"
#include "engine/render/gl/frame_view.h"
#include "engine/ui/sprites/sprite.h"

namespace engine {

class GlUiSpriteAtlas {
public:
    // 2 MB of texture: the engine's sprites and the menus' backgrounds fill well under half of it; a
    // frame that finds it full packs it again with only what it shows.
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;
    static constexpr int kMargin = 2;

    // Needs a current GL context.
    GlUiSpriteAtlas();
    ~GlUiSpriteAtlas();
    GlUiSpriteAtlas(const GlUiSpriteAtlas&) = delete;
    GlUiSpriteAtlas& operator=(const GlUiSpriteAtlas&) = delete;

    // Where the picture's texture coordinates (0..1 of the picture) sit in the atlas: atlas uv =
    // offset + uv × scale. Packs the picture now when it is new; nullopt when it cannot be packed.
    struct Placement {
        Vec2 offset{0.0f};
        Vec2 scale{0.0f};
    };
    std::optional<Placement> Place(const std::shared_ptr<const SpriteImage>& image, FrameCounters& counters);
    // A texture coordinate inside the white square, for graphics without a picture.
    Vec2 white() const { return white_; }

    GLuint id() const { return texture_; }
    size_t pictures() const { return entries_.size(); }
    // True once a picture found no room since the last Repack.
    bool overflowed() const { return overflowed_; }
    void Repack();
    // How many times everything was packed again for lack of room.
    int repacks() const { return repacks_; }
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<const SpriteImage> owner;
        Placement placement;
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    std::optional<Vec2> Reserve(int width, int height);
    void Upload(const SpriteImage& image, int x, int y);
    void Reset();

    GLuint texture_ = 0;
    std::unordered_map<const SpriteImage*, Entry> entries_;
    std::vector<Shelf> shelves_;
    std::vector<uint8_t> staging_;
    Vec2 white_{0.0f};
    int repacks_ = 0;
    bool overflowed_ = false;
    bool warnedTooLarge_ = false;
};

}  // namespace engine
