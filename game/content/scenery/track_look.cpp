/*
 * Paints the road's texture pixel by pixel and raises the barrier walls by walking the samples of
 * the track's spline. BarrierMesh goes along each side in turn, joins every sample to the one
 * before it with a piece of wall, and breaks the wall where it would stand in another stretch of
 * road. IsCurve decides for each piece whether it gets the red and white of a bend or the plain
 * grey.
 */
#include "game/content/scenery/track_look.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <glm/geometric.hpp>

#include "game/content/scenery/low_poly.h"

namespace game::content::scenery {

namespace {

using engine::Color;
using engine::SplineSample;
using engine::Vec3;

constexpr float kBarrierHeight = 1.0f;
constexpr float kBarrierDepth = 0.7f;
constexpr float kFootingWidth = 2.2f;
constexpr float kOuterDepth = 1.7f;
constexpr float kBlockLength = 3.0f;
// Turn rate, radians per unit, above which a stretch counts as a curve (a radius below ~550 units: the tracks sweep in wide arcs).
constexpr float kCurveRate = 1.0f / 550.0f;

constexpr Color kCurveRed{0.86f, 0.16f, 0.14f, 1.0f};
constexpr Color kCurveWhite{0.96f, 0.96f, 0.96f, 1.0f};
constexpr Color kStraightGrey{0.78f, 0.79f, 0.80f, 1.0f};
constexpr Color kFooting{0.22f, 0.22f, 0.23f, 1.0f};

// Unsigned arithmetic wraps by definition, so a pixel gets the same speckle on each run.
uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Heading without the climb, at unit length. A vector that points straight up or down has no
// heading and gives +Z, which avoids a division by zero.
Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : Vec3(0, 0, 1);
}

}  // namespace

engine::TextureRef AsphaltTexture() {
    // The lambda runs on the first call only; later calls share the same texture.
    static const engine::TextureRef texture = [] {
        constexpr int kWidth = 256, kHeight = 64;
        auto t = std::make_shared<engine::Texture>();
        t->name = "Asphalt";
        t->width = kWidth;
        t->height = kHeight;
        t->pixels.resize(static_cast<size_t>(kWidth * kHeight * 4));
        const Color base(0.30f, 0.31f, 0.33f, 1.0f);
        const Color line(0.95f, 0.95f, 0.93f, 1.0f);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / kWidth;
                const float v = (static_cast<float>(y) + 0.5f) / kHeight;
                // Faint grain: fine speckle over a few wide, soft streaks.
                const float speckle = static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 255u) / 255.0f;
                // The bend in the streaks is one full sine over v, so they meet themselves where
                // the texture repeats along the road.
                const float streak = 0.5f + 0.5f * std::sin(u * 37.0f + std::sin(v * 6.283f) * 0.8f);
                Color c = base * (0.94f + speckle * 0.08f + streak * 0.03f);
                // The strips by the barriers are a shade darker, worn by the dust of the shoulder.
                const float edge = std::min(u, 1.0f - u);
                // `edge` is the distance to the nearer side as a share of the width. At 256 pixels
                // this darkens the outer 5 on each side, and the white line below takes 4 pixels a
                // little further in.
                if (edge < 0.018f) c = c * 0.78f;
                const bool edgeLine = edge > 0.024f && edge < 0.040f;
                const bool dash = std::abs(u - 0.5f) < 0.009f && v < 1.0f / 3.0f;
                if (edgeLine || dash) c = Color::Lerp(line, c, speckle * 0.15f);
                // Scaling the colour may have changed its alpha too, so it is set back to opaque.
                c.a = 1.0f;
                t->SetPixel(x, y, c);
            }
        }
        return engine::TextureRef(std::move(t));
    }();
    return texture;
}

// Compares the headings three samples either side, fewer at the track's ends, and divides the turn
// by the straight distance between them. A turn of 0.06 radians over 30 units is 0.002 per unit,
// above 1/550, so it is a curve; 0.05 over 30 is not.
bool IsCurve(const engine::SplineComputer& track, int sample) {
    constexpr int kReach = 3;
    const int last = track.sampleCount() - 1;
    SplineSample before, after;
    track.GetSample(std::max(0, sample - kReach), before);
    track.GetSample(std::min(last, sample + kReach), after);
    const float distance = glm::distance(before.position, after.position);
    if (distance < 1e-3f) return false;
    // Rounding can push the dot product slightly past 1, where acos gives no number; hence the
    // clamp.
    const float turn = std::acos(std::clamp(glm::dot(Flat(before.forward), Flat(after.forward)), -1.0f, 1.0f));
    return turn / distance > kCurveRate;
}

std::shared_ptr<const engine::Mesh> BarrierMesh(const engine::SplineComputer& track, float halfWidth) {
    const float clear = halfWidth - 0.25f;
    const double length = track.CalculateLength();
    LowPoly mesh;
    SplineSample sample, previous, nearest;
    for (float side : {-1.0f, 1.0f}) {
        bool open = false;
        double travelled = 0.0;
        for (int i = 0; i < track.sampleCount(); ++i) {
            track.GetSample(i, sample);
            if (i > 0) travelled += glm::distance(sample.position, previous.position);
            const Vec3 foot = sample.position + sample.right * (side * halfWidth);
            track.Project(foot, nearest);
            // The foot's own stretch is always close by, so only a nearest point more than two
            // half-widths away along the track counts as another stretch.
            const bool elsewhere = std::abs(nearest.percent - sample.percent) * length > halfWidth * 2.0;
            if (elsewhere && glm::distance(foot, nearest.position) < clear) {
                open = false;
                // Kept up to date through a gap as well, so that `travelled` goes on counting and
                // the blocks keep their rhythm after it.
                previous = sample;
                continue;
            }
            if (open) {
                const bool curve = IsCurve(track, i);
                // Colours change every 3 units of centre line: 4.0 falls in block 1, white, and
                // 7.5 in block 2, red.
                const bool red = static_cast<int64_t>(travelled / kBlockLength) % 2 == 0;
                const Color color = curve ? (red ? kCurveRed : kCurveWhite) : kStraightGrey;
                // The wall's inner face stands on the bed's edge; it is a block deep, outward.
                auto corner = [&](const SplineSample& s, float out, float up) {
                    return s.position + s.right * (side * (halfWidth + out)) + s.up * up;
                };
                // A point in the middle of the wall lets Quad turn each face outward, so one
                // corner order serves both sides of the road although they mirror each other.
                const Vec3 inside = (corner(previous, kBarrierDepth * 0.5f, kBarrierHeight * 0.5f) +
                                     corner(sample, kBarrierDepth * 0.5f, kBarrierHeight * 0.5f)) * 0.5f;
                const Vec3 a0 = corner(previous, 0.0f, -0.3f), a1 = corner(previous, 0.0f, kBarrierHeight);
                const Vec3 b0 = corner(sample, 0.0f, -0.3f), b1 = corner(sample, 0.0f, kBarrierHeight);
                const Vec3 c1 = corner(previous, kBarrierDepth, kBarrierHeight);
                const Vec3 d1 = corner(sample, kBarrierDepth, kBarrierHeight);
                // The outer face reaches down to the ground beside the bed.
                const Vec3 c0 = corner(previous, kBarrierDepth, -kOuterDepth), d0 = corner(sample, kBarrierDepth, -kOuterDepth);
                mesh.Quad(a0, b0, b1, a1, color, inside);
                mesh.Quad(a1, b1, d1, c1, Color::Lerp(color, Color::white(), 0.12f), inside);
                mesh.Quad(c1, d1, d0, c0, color, inside);
                // The footing: a dark strip on the bed in front of the wall.
                const Vec3 f0 = corner(previous, -kFootingWidth, -0.17f), f1 = corner(sample, -kFootingWidth, -0.17f);
                const Vec3 g0 = corner(previous, 0.0f, -0.17f), g1 = corner(sample, 0.0f, -0.17f);
                // The reference point lies one unit below the strip, so its front faces up.
                mesh.Quad(f0, f1, g1, g0, kFooting, (f0 + g1) * 0.5f - sample.up);
            }
            // A wall needs two usable samples in a row: the first after a gap only opens it, and
            // the next draws the piece between them.
            open = true;
            previous = sample;
        }
    }
    return std::move(mesh).BuildDrawOnly();
}

}  // namespace game::content::scenery
