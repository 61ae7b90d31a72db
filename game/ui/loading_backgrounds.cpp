/*
 * Turns each entry of a small colour table into one opaque sprite, pixel by pixel: a vertical
 * gradient first, then seven slanted streaks blended over it. The painting happens on the first
 * call of the accessor, and later calls hand out the same vector.
 */
#include "game/ui/loading_backgrounds.h"

#include <algorithm>
#include <array>

#include "engine/ui/sprites/sprite_painter.h"

namespace Vorn::Managers::Menu {

namespace {

using engine::Color;
using engine::Vec2;

struct Look {
    const char* name;
    Color bottom, top, streak;
};

constexpr std::array<Look, 3> kLooks{{
    {"loading-dusk", {0.08f, 0.07f, 0.18f, 1}, {0.30f, 0.12f, 0.32f, 1}, {1.0f, 0.62f, 0.25f, 1}},
    {"loading-night", {0.04f, 0.07f, 0.16f, 1}, {0.10f, 0.22f, 0.40f, 1}, {0.45f, 0.85f, 1.0f, 1}},
    {"loading-forest", {0.04f, 0.10f, 0.09f, 1}, {0.10f, 0.28f, 0.22f, 1}, {0.65f, 1.0f, 0.55f, 1}},
}};

// Small pictures stretched over the screen: the gradient and the soft streaks need no more.
constexpr int kWidth = 90;
constexpr int kHeight = 160;

engine::SpritePtr Paint(const Look& look) {
    auto image = std::make_shared<engine::SpriteImage>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Dividing by kHeight - 1 makes the last row, 159, reach `top` exactly; row 0 is
            // `bottom`.
            Color c = look.bottom + (look.top - look.bottom) * (float(y) / float(kHeight - 1));
            // Streaks rising to the right, faint, thicker toward the bottom like a road rushing by.
            for (int i = 0; i < 7; ++i) {
                // The remainder scatters the starts without a random source, so the picture is the
                // same on every run: i = 0, 1, 2 start at x = -20, 17, 4 and y = 12, 33, 54.
                const float from = float((i * 37) % 50) - 20.0f, at = 12.0f + 21.0f * float(i);
                const float d = engine::sdf::Segment(p, Vec2(from, at), Vec2(from + 70.0f, at + 24.0f),
                                                     1.0f + 0.35f * float(6 - i));
                // The edge fades over one pixel of distance, from full at d = -0.5 to nothing at d
                // = 0.5; the peak opacity cycles through 0.10, 0.13 and 0.16.
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f) * (0.10f + 0.03f * float(i % 3));
                c = c + (look.streak - c) * coverage;
            }
            c.a = 1.0f;
            image->At(x, y) = engine::Color32::FromColor(c);
        }
    }
    return engine::Sprite::Create(look.name, std::move(image));
}

}  // namespace

const std::vector<engine::SpritePtr>& LoadingBackgrounds() {
    static const std::vector<engine::SpritePtr> backgrounds = [] {
        std::vector<engine::SpritePtr> made;
        for (const Look& look : kLooks) made.push_back(Paint(look));
        return made;
    }();
    return backgrounds;
}

}  // namespace Vorn::Managers::Menu
