#pragma once
// SpritePainter: draws the engine's own icons and shapes into an RGBA8 picture at load time. Shapes
// are given as signed distances in pixels (negative inside), which gives every edge one pixel of
// anti-aliasing whatever the shape.
#include <memory>
#include <span>

#include "engine/core/math/color.h"
#include "engine/core/math/types.h"
#include "engine/ui/sprites/sprite.h"

namespace engine {

namespace sdf {
// All in pixel coordinates of the picture (pixel centres at half steps).
float Circle(Vec2 p, Vec2 centre, float radius);
float RoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
// A stroke of the given width along the segment, with round ends.
float Segment(Vec2 p, Vec2 a, Vec2 b, float width);
// A closed polygon (either winding).
float Polygon(Vec2 p, std::span<const Vec2> points);
// A ring of the given radius and width between two angles (degrees, counter-clockwise from +x), with
// round ends.
float Arc(Vec2 p, Vec2 centre, float radius, float width, float fromDegrees, float toDegrees);
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Subtract(float shape, float cut) { return shape > -cut ? shape : -cut; }
}  // namespace sdf

class SpritePainter {
public:
    SpritePainter(int width, int height) : image_(width, height) {}

    int width() const { return image_.width; }
    int height() const { return image_.height; }

    // Lays `color` over the picture where the shape is, with the shape's coverage as extra alpha.
    template <class Distance>
    void Fill(Distance&& distance, Color color) {
        for (int y = 0; y < image_.height; ++y) {
            for (int x = 0; x < image_.width; ++x) {
                const float d = distance(Vec2(float(x) + 0.5f, float(y) + 0.5f));
                const float coverage = d <= -0.5f ? 1.0f : (d >= 0.5f ? 0.0f : 0.5f - d);
                if (coverage > 0.0f) Blend(x, y, color, coverage);
            }
        }
    }

    std::shared_ptr<const SpriteImage> Finish() {
        return std::make_shared<const SpriteImage>(std::move(image_));
    }

private:
    void Blend(int x, int y, Color color, float coverage);
    SpriteImage image_;
};

}  // namespace engine
