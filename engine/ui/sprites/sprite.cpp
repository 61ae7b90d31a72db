/*
 * Stores pixel pictures and cuts checked, unchangeable sprites out of them. Both Create overloads
 * end in the one that checks picture, rect, border and scale before an object exists, so uvRect
 * can divide by the picture's size without checks of its own.
 */
#include "engine/ui/sprites/sprite.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/errors.h"

namespace engine {

SpriteImage::SpriteImage(int w, int h) {
    if (w <= 0 || h <= 0)
        throw ArgumentError(fmt::format("a sprite picture of {} x {} pixels is empty", w, h));
    width = w;
    height = h;
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds.
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color32{0, 0, 0, 0});
}

Color32 SpriteImage::At(int x, int y) const {
    // Each axis is checked on its own, because x = width would otherwise land on the first pixel
    // of the next row.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw IndexError(fmt::format("pixel ({}, {}) is outside a {} x {} picture", x, y, width, height));
    }
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Color32& SpriteImage::At(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw IndexError(fmt::format("pixel ({}, {}) is outside a {} x {} picture", x, y, width, height));
    }
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

SpritePtr Sprite::Create(std::string name, std::shared_ptr<const SpriteImage> image, const Rect& rect,
                         Vec4 border, float pixelsPerUnit) {
    if (!image) throw NullReferenceError("sprite '" + name + "' has no picture");
    if (rect.width <= 0.0f || rect.height <= 0.0f || rect.xMin() < 0.0f || rect.yMin() < 0.0f ||
        rect.xMax() > float(image->width) || rect.yMax() > float(image->height)) {
        throw ArgumentError(
            fmt::format("sprite '{}': the rect ({}, {}, {} x {}) is not inside its {} x {} picture", name,
                        rect.x, rect.y, rect.width, rect.height, image->width, image->height));
    }
    const bool negative = border.x < 0.0f || border.y < 0.0f || border.z < 0.0f || border.w < 0.0f;
    // Opposite borders may use up the rect exactly: 32 + 32 in a width of 64 passes and leaves no
    // centre.
    if (negative || border.x + border.z > rect.width || border.y + border.w > rect.height) {
        throw ArgumentError(
            fmt::format("sprite '{}': the borders ({}, {}, {}, {}) do not fit its {} x {} rect", name,
                        border.x, border.y, border.z, border.w, rect.width, rect.height));
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        throw ArgumentError(
            fmt::format("sprite '{}': pixels per unit must be positive, not {}", name, pixelsPerUnit));
    }
    // The constructor is private, and std::make_shared could not reach it.
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->name_ = std::move(name);
    sprite->image_ = std::move(image);
    sprite->rect_ = rect;
    sprite->border_ = border;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

SpritePtr Sprite::Create(std::string name, std::shared_ptr<const SpriteImage> image, Vec4 border) {
    // Repeated here because the picture's size is read before the other overload can check the
    // pointer.
    if (!image) throw NullReferenceError("sprite '" + name + "' has no picture");
    const Rect whole{0.0f, 0.0f, float(image->width), float(image->height)};
    return Create(std::move(name), std::move(image), whole, border);
}

Rect Sprite::uvRect() const {
    const float w = float(image_->width);
    const float h = float(image_->height);
    // A rect at x 32, 32 wide, in a picture 128 wide gives x 0.25 and width 0.25.
    return Rect{rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
