/*
 * Draws a fixed set of small pictures from distance formulas and hands them out by name. Each
 * maker lays shapes over one another in a painter, later fills covering earlier ones, and wraps
 * the finished picture in a sprite. A table pairs names with makers; Find walks it, runs a maker
 * on the first request and keeps the result, so later requests share one sprite. Get turns an
 * unknown name into an exception.
 */
#include "engine/ui/sprites/builtin_sprites.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/math/mathf.h"
#include "engine/ui/sprites/sprite_painter.h"

namespace engine {

namespace {

using sdf::Arc;
using sdf::Circle;
using sdf::Polygon;
using sdf::RoundedBox;
using sdf::Segment;
using sdf::Subtract;
using sdf::Union;

constexpr Color kWhite = Color::white();

Color Hex(std::string_view hex) { return Color::FromHex(hex); }

SpritePtr MakeWhite() {
    SpritePainter p(4, 4);
    // A constant -1 is below -0.5, so each of the 16 pixels gets full coverage, with no soft edge.
    p.Fill([](Vec2) { return -1.0f; }, kWhite);
    return Sprite::Create("white", p.Finish());
}

SpritePtr MakePanel() {
    // The corner radius fits inside the border, so slicing never cuts a curve.
    SpritePainter p(64, 64);
    p.Fill([](Vec2 q) { return RoundedBox(q, Vec2(32.0f), Vec2(32.0f), 20.0f); }, kWhite);
    // Borders of 24 on both sides leave 64 - 48 = 16 pixels in the middle to stretch.
    return Sprite::Create("panel", p.Finish(), Vec4(24.0f));
}

SpritePtr MakeCircle() {
    SpritePainter p(64, 64);
    p.Fill([](Vec2 q) { return Circle(q, Vec2(32.0f), 31.0f); }, kWhite);
    return Sprite::Create("circle", p.Finish());
}

SpritePtr MakeKnob() {
    SpritePainter p(64, 64);
    // y points up, so the discs climb as they shrink: on the middle column the shadow starts at 0,
    // the grey at 4 and the white at 8, which leaves the rim heavier below.
    p.Fill([](Vec2 q) { return Circle(q, Vec2(32.0f, 31.0f), 31.0f); }, Color{0.0f, 0.0f, 0.0f, 0.25f});
    p.Fill([](Vec2 q) { return Circle(q, Vec2(32.0f, 33.0f), 29.0f); }, Hex("#E6E6E6"));
    p.Fill([](Vec2 q) { return Circle(q, Vec2(32.0f, 34.0f), 26.0f); }, kWhite);
    return Sprite::Create("knob", p.Finish());
}

SpritePtr MakeCoin() {
    SpritePainter p(128, 128);
    const Vec2 c(64.0f);
    p.Fill([c](Vec2 q) { return Circle(q, c, 62.0f); }, Hex("#C98A00"));
    p.Fill([c](Vec2 q) { return Circle(q, c, 54.0f); }, Hex("#F5B301"));
    p.Fill([c](Vec2 q) { return Arc(q, c, 44.0f, 4.0f, 0.0f, 360.0f); }, Hex("#FFD54A"));
    p.Fill([c](Vec2 q) { return RoundedBox(q, c, Vec2(9.0f, 28.0f), 6.0f); }, Hex("#C98A00"));
    // Covers radii 47 to 53, inside the face's 54, from 100 to 160 degrees, which is the upper
    // left.
    p.Fill([c](Vec2 q) { return Arc(q, c, 50.0f, 6.0f, 100.0f, 160.0f); }, Color{1.0f, 1.0f, 1.0f, 0.45f});
    return Sprite::Create("coin", p.Finish());
}

SpritePtr MakeDiamond() {
    SpritePainter p(128, 128);
    // The last point is the bottom tip, as y grows upwards; the crown repeats the other four, so
    // the two shapes share their upper edges.
    static constexpr std::array<Vec2, 5> kOutline{Vec2(4, 84), Vec2(32, 116), Vec2(96, 116), Vec2(124, 84),
                                                  Vec2(64, 8)};
    static constexpr std::array<Vec2, 4> kCrown{Vec2(4, 84), Vec2(32, 116), Vec2(96, 116), Vec2(124, 84)};
    static constexpr std::array<Vec2, 3> kFacet{Vec2(40, 84), Vec2(88, 84), Vec2(64, 14)};
    static constexpr std::array<Vec2, 3> kTable{Vec2(40, 84), Vec2(64, 116), Vec2(88, 84)};
    p.Fill([](Vec2 q) { return Polygon(q, kOutline); }, Hex("#1FA2D6"));
    p.Fill([](Vec2 q) { return Polygon(q, kCrown); }, Hex("#4FC8F0"));
    p.Fill([](Vec2 q) { return Polygon(q, kFacet); }, Hex("#37B6E6"));
    p.Fill([](Vec2 q) { return Polygon(q, kTable); }, Hex("#A8E9FF"));
    return Sprite::Create("diamond", p.Finish());
}

SpritePtr MakeNote() {
    SpritePainter p(160, 96);
    const Vec2 c(80.0f, 48.0f);
    p.Fill([c](Vec2 q) { return RoundedBox(q, c, Vec2(78.0f, 46.0f), 8.0f); }, Hex("#2E8B4F"));
    p.Fill([c](Vec2 q) { return RoundedBox(q, c, Vec2(68.0f, 36.0f), 4.0f); }, Hex("#4CB571"));
    p.Fill([c](Vec2 q) { return Circle(q, c, 24.0f); }, Hex("#2E8B4F"));
    p.Fill([c](Vec2 q) { return Circle(q, c, 18.0f); }, Hex("#8FE0AA"));
    p.Fill(
        [](Vec2 q) {
            return Union(Circle(q, Vec2(28.0f, 48.0f), 7.0f), Circle(q, Vec2(132.0f, 48.0f), 7.0f));
        },
        Hex("#2E8B4F"));
    return Sprite::Create("note", p.Finish());
}

SpritePtr MakeGear() {
    SpritePainter p(128, 128);
    p.Fill(
        [](Vec2 q) {
            constexpr int kTeeth = 8;
            constexpr float kInner = 44.0f;
            constexpr float kOuter = 60.0f;
            constexpr float kToothHalf = 0.22f;  // of one tooth period
            const Vec2 d = q - Vec2(64.0f);
            const float r = glm::length(d);
            // Position within one tooth period, with the tooth centred on 0.5; Repeat also brings
            // the negative angles of atan2 into 0..1.
            const float turns = Mathf::Repeat(std::atan2(d.y, d.x) / (2.0f * Mathf::PI) * kTeeth, 1.0f);
            // The angular offset becomes pixels through the arc length at this radius: at r = 52
            // the middle of a tooth gives -0.22 * 0.785 * 52, about -9, so the tooth is about 18
            // pixels wide there.
            const float side = (std::fabs(turns - 0.5f) - kToothHalf) * (2.0f * Mathf::PI / kTeeth) * r;
            const float tooth = Mathf::Max(side, r - kOuter);
            // The teeth run as wedges to the centre, so the hole has to be cut after the union or
            // they would fill it.
            return Subtract(Union(r - kInner, tooth), r - 18.0f);
        },
        kWhite);
    return Sprite::Create("gear", p.Finish());
}

SpritePtr MakePlay() {
    SpritePainter p(128, 128);
    static constexpr std::array<Vec2, 3> kTriangle{Vec2(30, 12), Vec2(30, 116), Vec2(114, 64)};
    // Subtracting 4 grows the triangle by 4 pixels and rounds its corners; the left side moves
    // from 30 to 26.
    p.Fill([](Vec2 q) { return Polygon(q, kTriangle) - 4.0f; }, kWhite);
    return Sprite::Create("play", p.Finish());
}

SpritePtr MakeRestart() {
    SpritePainter p(128, 128);
    const Vec2 c(64.0f);
    // Three quarters of a ring with an arrow head at its open end, pointing on around the circle.
    constexpr float kRadius = 42.0f;
    constexpr float kEndDegrees = 20.0f;
    // Going from 100 to 20 degrees wraps round to a sweep of 280, leaving a gap of 80.
    p.Fill([c](Vec2 q) { return Arc(q, c, kRadius, 14.0f, 100.0f, kEndDegrees); }, kWhite);
    const float end = kEndDegrees * Mathf::Deg2Rad;
    const Vec2 outward(std::cos(end), std::sin(end));
    const Vec2 along(-outward.y, outward.x);  // the way the ring runs at its end
    // The middle of the arrow head's base; the head's point lies 24 pixels further along the
    // tangent.
    const Vec2 tip = c + outward * kRadius;
    const std::array<Vec2, 3> head{tip + outward * 20.0f, tip + along * 24.0f, tip - outward * 20.0f};
    p.Fill([&head](Vec2 q) { return Polygon(q, head); }, kWhite);
    return Sprite::Create("restart", p.Finish());
}

SpritePtr MakeMusic() {
    SpritePainter p(128, 128);
    p.Fill(
        [](Vec2 q) {
            const float head = RoundedBox(q, Vec2(44.0f, 30.0f), Vec2(20.0f, 15.0f), 14.0f);
            // 8 wide around x = 60, so its right side at 64 lines up with the right side of the
            // note head, 44 + 20.
            const float stem = Segment(q, Vec2(60.0f, 32.0f), Vec2(60.0f, 112.0f), 8.0f);
            const float flag = Segment(q, Vec2(60.0f, 112.0f), Vec2(96.0f, 86.0f), 10.0f);
            return Union(head, Union(stem, flag));
        },
        kWhite);
    return Sprite::Create("music", p.Finish());
}

struct Entry {
    std::string_view name;
    SpritePtr (*make)();
};

// An entry's position is also its slot in Find's cache and its place in NameList. A new sprite
// needs an entry here and a larger array size.
constexpr std::array<Entry, 11> kEntries{{
    {"white", MakeWhite},
    {"panel", MakePanel},
    {"circle", MakeCircle},
    {"knob", MakeKnob},
    {"coin", MakeCoin},
    {"diamond", MakeDiamond},
    {"note", MakeNote},
    {"gear", MakeGear},
    {"play", MakePlay},
    {"restart", MakeRestart},
    {"music", MakeMusic},
}};

constexpr size_t kCount = kEntries.size();

const std::array<std::string_view, kCount>& NameList() {
    static const std::array<std::string_view, kCount> names = [] {
        std::array<std::string_view, kCount> out{};
        for (size_t i = 0; i < kCount; ++i) out[i] = kEntries[i].name;
        return out;
    }();
    return names;
}

}  // namespace

SpritePtr BuiltinSprites::Find(std::string_view name) {
    // Slots start empty; a maker that throws leaves its slot empty, so the next request tries
    // again.
    static std::array<SpritePtr, kCount> made;
    for (size_t i = 0; i < kCount; ++i) {
        if (kEntries[i].name != name) continue;
        if (!made[i]) made[i] = kEntries[i].make();
        return made[i];
    }
    return nullptr;
}

SpritePtr BuiltinSprites::Get(std::string_view name) {
    SpritePtr sprite = Find(name);
    if (!sprite) throw KeyError("there is no built-in sprite named '" + std::string(name) + "'");
    return sprite;
}

std::span<const std::string_view> BuiltinSprites::Names() { return NameList(); }

}  // namespace engine
