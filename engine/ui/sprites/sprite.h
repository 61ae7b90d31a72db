#pragma once
// Sprite: a rectangle of an RGBA8 picture, shared by every image that shows it, with a border for
// nine-slicing (the corners keep their size, the edges and centre stretch). Sprites are immutable;
// images hold them through SpritePtr, so one can be swapped for another at any time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/ui/rect.h"

namespace engine {

// Pixels row by row from the bottom row up, so that pixel (x, y) sits at y up like the screen.
struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    SpriteImage() = default;
    // Transparent black; ArgumentError for a size that is not positive.
    SpriteImage(int width, int height);
    Color32 At(int x, int y) const;  // IndexError outside the picture
    Color32& At(int x, int y);
};

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
public:
    // `rect` in pixels of the picture; `border` in pixels from the rect's edges (left, bottom, right,
    // top). ArgumentError when the rect leaves the picture or the borders overlap.
    static SpritePtr Create(std::string name, std::shared_ptr<const SpriteImage> image, const Rect& rect,
                            Vec4 border = Vec4(0.0f), float pixelsPerUnit = 100.0f);
    // The whole picture.
    static SpritePtr Create(std::string name, std::shared_ptr<const SpriteImage> image,
                            Vec4 border = Vec4(0.0f));

    const std::string& name() const { return name_; }
    const SpriteImage& image() const { return *image_; }
    const std::shared_ptr<const SpriteImage>& sharedImage() const { return image_; }
    const Rect& rect() const { return rect_; }
    Vec2 size() const { return rect_.size(); }
    // Left, bottom, right, top, in pixels.
    Vec4 border() const { return border_; }
    bool hasBorder() const { return border_ != Vec4(0.0f); }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rect as texture coordinates of the picture (0..1).
    Rect uvRect() const;

private:
    Sprite() = default;
    std::string name_;
    std::shared_ptr<const SpriteImage> image_;
    Rect rect_;
    Vec4 border_{0.0f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
