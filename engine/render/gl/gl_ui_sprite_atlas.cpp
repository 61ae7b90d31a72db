#include "engine/render/gl/gl_ui_sprite_atlas.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/sprites/builtin_sprites.h"

namespace engine {

namespace {

// A white square of its own, so that plain graphics sample pure white even with filtering.
constexpr int kWhiteSize = 4;

}  // namespace

GlUiSpriteAtlas::GlUiSpriteAtlas() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    entries_.reserve(64);
    Reset();
    // The engine's own sprites are what every screen shows; packing them now keeps the first frames
    // free of uploads.
    FrameCounters ignored;
    for (std::string_view name : BuiltinSprites::Names()) Place(BuiltinSprites::Get(name)->sharedImage(), ignored);
}

GlUiSpriteAtlas::~GlUiSpriteAtlas() { glDeleteTextures(1, &texture_); }

void GlUiSpriteAtlas::Reset() {
    entries_.clear();
    shelves_.clear();
    overflowed_ = false;
    SpriteImage white(kWhiteSize, kWhiteSize);
    std::fill(white.pixels.begin(), white.pixels.end(), Color32{255, 255, 255, 255});
    const std::optional<Vec2> at = Reserve(kWhiteSize, kWhiteSize);
    Upload(white, int(at->x), int(at->y));
    white_ = (*at + Vec2(kWhiteSize * 0.5f)) / Vec2(float(kWidth), float(kHeight));
}

void GlUiSpriteAtlas::Repack() {
    ++repacks_;
    Log::Info("the interface's sprite atlas is full; it is packed again with what is in use");
    Reset();
}

std::optional<Vec2> GlUiSpriteAtlas::Reserve(int width, int height) {
    const int w = width + 2 * kMargin, h = height + 2 * kMargin;
    if (w > kWidth || h > kHeight) return std::nullopt;
    for (Shelf& shelf : shelves_) {
        // A shelf takes pictures up to its own height, and not much smaller ones, to waste little.
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.used + w <= kWidth) {
            const Vec2 at(float(shelf.used + kMargin), float(shelf.y + kMargin));
            shelf.used += w;
            return at;
        }
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h > kHeight) return std::nullopt;
    shelves_.push_back(Shelf{top, h, w});
    return Vec2(float(kMargin), float(top + kMargin));
}

void GlUiSpriteAtlas::Upload(const SpriteImage& image, int x, int y) {
    // The picture with its edges repeated kMargin pixels outward, rows bottom-up as in the picture.
    const int w = image.width + 2 * kMargin, h = image.height + 2 * kMargin;
    staging_.resize(size_t(w) * size_t(h) * 4);
    for (int row = 0; row < h; ++row) {
        const int sy = std::clamp(row - kMargin, 0, image.height - 1);
        for (int col = 0; col < w; ++col) {
            const int sx = std::clamp(col - kMargin, 0, image.width - 1);
            const Color32 c = image.pixels[size_t(sy) * size_t(image.width) + size_t(sx)];
            uint8_t* out = &staging_[(size_t(row) * size_t(w) + size_t(col)) * 4];
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x - kMargin, y - kMargin, w, h, GL_RGBA, GL_UNSIGNED_BYTE, staging_.data());
}

std::optional<GlUiSpriteAtlas::Placement> GlUiSpriteAtlas::Place(const std::shared_ptr<const SpriteImage>& image,
                                                                  FrameCounters& counters) {
    if (!image || image->width <= 0 || image->height <= 0) return std::nullopt;
    auto found = entries_.find(image.get());
    if (found != entries_.end()) {
        // Another picture may have been made at the address of one that is gone.
        if (found->second.owner.lock() == image) return found->second.placement;
        entries_.erase(found);
    }
    const std::optional<Vec2> at = Reserve(image->width, image->height);
    if (!at) {
        if (image->width + 2 * kMargin > kWidth || image->height + 2 * kMargin > kHeight) {
            if (!warnedTooLarge_) {
                Log::Warning("a {}x{} sprite picture is larger than the interface's atlas; it draws as plain colour",
                             image->width, image->height);
            }
            warnedTooLarge_ = true;
        } else {
            overflowed_ = true;
        }
        return std::nullopt;
    }
    Upload(*image, int(at->x), int(at->y));
    ++counters.textureUploads;
    const Vec2 size{float(kWidth), float(kHeight)};
    const Placement placement{*at / size, Vec2(float(image->width), float(image->height)) / size};
    entries_.emplace(image.get(), Entry{image, placement});
    return placement;
}

void GlUiSpriteAtlas::Sweep() {
    // The space of a gone picture is only won back by a repack; forgetting it keeps a new picture at
    // the same address from reading the old placement.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
}

}  // namespace engine
