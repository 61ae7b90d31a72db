/*
 * Models the roadside props from LowPoly solids, with sizes, colours and seeds written in place,
 * and holds the weighted lists that say which props suit which level. The calls follow on from one
 * another: PropsOf or FinishPropsOf gives a list, Pick turns a roll into one of its props, and
 * Shape gives that prop's mesh. Shape goes through MakeShape the first time a prop is wanted and
 * serves the stored result afterwards.
 */
#include "game/content/scenery/props.h"

#include <cmath>
#include <map>

#include "game/content/scenery/low_poly.h"

namespace game::content::scenery {

namespace {

using engine::Color;
using engine::Vec3;

constexpr Color kBark{0.45f, 0.30f, 0.18f, 1.0f};
constexpr Color kPineGreen{0.16f, 0.42f, 0.24f, 1.0f};
constexpr Color kPineDeep{0.11f, 0.33f, 0.20f, 1.0f};
constexpr Color kLeaf{0.36f, 0.62f, 0.22f, 1.0f};
constexpr Color kLeafLight{0.50f, 0.72f, 0.28f, 1.0f};
constexpr Color kStone{0.55f, 0.55f, 0.58f, 1.0f};
constexpr Color kSnow{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Color kSand{0.90f, 0.80f, 0.56f, 1.0f};
constexpr Color kRedRock{0.72f, 0.34f, 0.20f, 1.0f};
constexpr Color kRedRockLight{0.84f, 0.50f, 0.30f, 1.0f};
constexpr Color kCactus{0.30f, 0.55f, 0.30f, 1.0f};
constexpr Color kDry{0.66f, 0.58f, 0.32f, 1.0f};
constexpr Color kPole{0.85f, 0.85f, 0.88f, 1.0f};

// The tiers and the trunk's length follow `height`, so one recipe serves the three pines. The
// trunk ends at 0.25 of the height, inside the lowest tier, which starts at 0.18. `a` colours the
// outer two tiers and `b` the middle one.
LowPoly Pine(float height, Color a, Color b, bool snow) {
    LowPoly mesh;
    mesh.Frustum(Vec3(0.0f), 0.35f, 0.25f, height * 0.25f, 5, kBark);
    // Three tiers, each narrower and turned against the one below.
    const float tiers[3][3] = {{0.18f, 2.4f, 0.45f}, {0.42f, 1.8f, 0.38f}, {0.64f, 1.2f, 0.32f}};
    for (int i = 0; i < 3; ++i) {
        // A row holds the tier's start, a radius factor and the tier's own height. At height 7 the
        // lowest tier runs from 1.26 to 4.41 and the next starts at 2.94, so they overlap and
        // leave no gap.
        const float y = tiers[i][0] * height, radius = tiers[i][1] * height / 7.0f * 1.6f;
        mesh.Frustum(Vec3(0.0f, y, 0.0f), radius, 0.0f, tiers[i][2] * height, 7, i % 2 ? b : a, i * 0.45f);
        if (snow) {
            // At 0.62 of its height the cone has narrowed to 0.38 of its radius; the extra 0.05
            // keeps the snow outside the green. The cap's tip ends at 1.02 of the tier, just past
            // the green one.
            const float capAt = y + tiers[i][2] * height * 0.62f;
            mesh.Frustum(Vec3(0.0f, capAt, 0.0f), radius * 0.38f + 0.05f, 0.0f, tiers[i][2] * height * 0.4f, 7, kSnow,
                         i * 0.45f);
        }
    }
    return mesh;
}

LowPoly RoundTree() {
    LowPoly mesh;
    mesh.Frustum(Vec3(0.0f), 0.32f, 0.22f, 2.6f, 5, kBark);
    // The crown is centred 1.2 above the trunk's end, low enough for the trunk to run into the
    // leaves. The seed fixes the lumps, so another number gives another crown.
    mesh.Lump(Vec3(0.0f, 3.8f, 0.0f), Vec3(2.2f, 1.9f, 2.2f), 0.18f, 11, kLeaf);
    mesh.Lump(Vec3(0.9f, 4.6f, 0.4f), Vec3(1.2f, 1.1f, 1.2f), 0.2f, 12, kLeafLight);
    return mesh;
}

LowPoly Bush(Color color) {
    LowPoly mesh;
    mesh.Lump(Vec3(0.0f, 0.5f, 0.0f), Vec3(1.3f, 0.9f, 1.1f), 0.22f, 21, color);
    mesh.Lump(Vec3(0.8f, 0.4f, 0.5f), Vec3(0.8f, 0.6f, 0.8f), 0.22f, 22, Color::Lerp(color, kLeafLight, 0.35f));
    return mesh;
}

LowPoly Rock(Color color, bool snow) {
    LowPoly mesh;
    mesh.Lump(Vec3(0.0f, 0.5f, 0.0f), Vec3(1.8f, 1.3f, 1.5f), 0.3f, 31, color);
    mesh.Lump(Vec3(1.3f, 0.2f, 0.8f), Vec3(0.8f, 0.6f, 0.7f), 0.3f, 32, Color::Lerp(color, Color::black(), 0.15f));
    // The snow is a flat lump set into the top of the first one and does not follow its surface,
    // so moving or resizing that lump means adjusting this one too.
    if (snow) mesh.Lump(Vec3(-0.1f, 1.55f, 0.0f), Vec3(1.1f, 0.35f, 0.9f), 0.2f, 33, kSnow);
    return mesh;
}

LowPoly Palm() {
    LowPoly mesh;
    // A trunk of a few leaning drums, then fronds drooping from the top.
    Vec3 at(0.0f);
    for (int i = 0; i < 5; ++i) {
        // Each drum is upright; the lean comes from stepping the next foot sideways, by 0.18 at
        // first and 0.05 more each time. After five drums `at` is the crown, (1.4, 6.0, 0).
        const Vec3 next = at + Vec3(0.18f + i * 0.05f, 1.2f, 0.0f);
        mesh.Frustum(at, 0.34f - i * 0.03f, 0.3f - i * 0.03f, next.y - at.y, 5, Color::Lerp(kBark, kSand, i % 2 * 0.4f),
                     i * 0.6f);
        at = next;
    }
    for (int i = 0; i < 6; ++i) {
        // Six steps of about 60 degrees go once round the crown. `out` and `side` are level unit
        // vectors at right angles, so 3.0 is a frond's reach and 0.55 its half-width.
        const float angle = i * 1.047f + 0.3f;
        const Vec3 out(std::sin(angle), 0.0f, std::cos(angle));
        const Vec3 side(out.z, 0.0f, -out.x);
        const Vec3 tip = at + out * 3.0f + Vec3(0, -1.1f, 0);
        const Vec3 mid = at + out * 1.6f + Vec3(0, 0.35f, 0);
        const Color green = i % 2 ? kLeaf : kPineGreen;
        // Each frond: two triangles meeting along its middle, lifted a little so both sides catch light.
        mesh.Triangle(at, mid + side * 0.55f, mid, green, at + Vec3(0, -1, 0));
        mesh.Triangle(mid, mid + side * 0.55f, tip, green, at + Vec3(0, -1, 0));
        mesh.Triangle(at, mid, mid - side * 0.55f, green, at + Vec3(0, -1, 0));
        mesh.Triangle(mid, tip, mid - side * 0.55f, green, at + Vec3(0, -1, 0));
    }
    mesh.Lump(at + Vec3(0, -0.1f, 0), Vec3(0.4f), 0.1f, 41, kBark);
    return mesh;
}

LowPoly SandMound(float radius, float height, Color color) {
    LowPoly mesh;
    // Two drums share the height 0.6 to 0.4 and meet at 0.55 of the radius. With a height of 1.2
    // they are 0.72 and 0.48 tall, and the top lies at 1.0 because the foot is sunk by 0.2.
    mesh.Frustum(Vec3(0.0f, -0.2f, 0.0f), radius, radius * 0.55f, height * 0.6f, 9, color);
    mesh.Frustum(Vec3(0.0f, height * 0.6f - 0.2f, 0.0f), radius * 0.55f, radius * 0.18f, height * 0.4f, 9,
                 Color::Lerp(color, Color::white(), 0.15f), 0.35f);
    return mesh;
}

LowPoly Cactus() {
    LowPoly mesh;
    mesh.Frustum(Vec3(0.0f), 0.35f, 0.3f, 3.4f, 6, kCactus);
    // An arm is a box out from the trunk and an upright that starts at the box's mid-height, so
    // the two overlap where they join.
    mesh.Box(Vec3(0.65f, 1.5f, 0.0f), Vec3(0.7f, 0.4f, 0.4f), kCactus);
    mesh.Frustum(Vec3(0.85f, 1.5f, 0.0f), 0.2f, 0.18f, 1.2f, 6, kCactus);
    mesh.Box(Vec3(-0.6f, 2.1f, 0.0f), Vec3(0.6f, 0.36f, 0.36f), kCactus);
    mesh.Frustum(Vec3(-0.8f, 2.1f, 0.0f), 0.18f, 0.15f, 0.9f, 6, kCactus);
    return mesh;
}

LowPoly RockPillar() {
    LowPoly mesh;
    // Stacked, slightly offset drums in bands of red, wide at the foot.
    const float bands[4][4] = {{2.6f, 2.2f, 3.0f, 0.0f}, {2.1f, 1.9f, 3.5f, 0.2f}, {1.9f, 1.5f, 3.2f, -0.2f},
                               {1.5f, 1.2f, 2.4f, 0.1f}};
    float y = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // A row gives foot radius, top radius, height and a shift along X. `y` sums the heights,
        // so the bands start at 0, 3.0, 6.5 and 9.7 and the pillar ends at 12.1.
        mesh.Frustum(Vec3(bands[i][3], y, 0.0f), bands[i][0], bands[i][1], bands[i][2], 6,
                     i % 2 ? kRedRockLight : kRedRock, i * 0.4f);
        y += bands[i][2];
    }
    return mesh;
}

LowPoly Mesa() {
    LowPoly mesh;
    mesh.Frustum(Vec3(0.0f), 4.0f, 3.2f, 2.5f, 7, kRedRock);
    mesh.Frustum(Vec3(0.0f, 2.5f, 0.0f), 3.2f, 3.0f, 0.8f, 7, kRedRockLight, 0.2f);
    return mesh;
}

LowPoly DryBush() {
    LowPoly mesh;
    mesh.Lump(Vec3(0.0f, 0.35f, 0.0f), Vec3(0.9f, 0.55f, 0.9f), 0.3f, 51, kDry);
    mesh.Lump(Vec3(0.6f, 0.25f, 0.3f), Vec3(0.5f, 0.4f, 0.5f), 0.3f, 52, Color::Lerp(kDry, kBark, 0.3f));
    return mesh;
}

LowPoly Flag() {
    LowPoly mesh;
    mesh.Frustum(Vec3(0.0f), 0.1f, 0.08f, 7.0f, 5, kPole);
    // A chequered cloth, thin but solid so that both faces show.
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y) {
            const Color square = (x + y) % 2 ? Color(0.1f, 0.1f, 0.12f, 1.0f) : Color::white();
            // Squares are as wide as their spacing, so they meet edge to edge. The cloth spans y
            // 5.35 to 6.85, under the pole's end at 7.0.
            mesh.Box(Vec3(0.1f, 6.6f - y * 0.5f, 0.3f + x * 0.5f), Vec3(0.06f, 0.5f, 0.5f), square);
        }
    }
    return mesh;
}

LowPoly Stand() {
    LowPoly mesh;
    // Rows of seats rising away from the track (the stand faces its local -X), a roof on posts.
    const Color seats[2] = {Color(0.85f, 0.2f, 0.18f, 1.0f), Color(0.95f, 0.95f, 0.95f, 1.0f)};
    for (int row = 0; row < 4; ++row) {
        // Centre and height grow together so that each row stands on the ground: row 3 is centred
        // at 2.9 and 5.8 tall, reaching from 0 to just below the roof.
        mesh.Box(Vec3(row * 1.2f, 0.5f + row * 0.8f, 0.0f), Vec3(1.2f, 1.0f + row * 1.6f, 12.0f), seats[row % 2]);
    }
    for (float z : {-5.8f, 5.8f}) mesh.Box(Vec3(4.2f, 3.0f, z), Vec3(0.3f, 6.0f, 0.3f), kPole);
    mesh.Box(Vec3(2.2f, 6.1f, 0.0f), Vec3(5.0f, 0.25f, 12.6f), Color(0.2f, 0.35f, 0.75f, 1.0f));
    return mesh;
}

// The second value is the footprint, written by hand: Mesa's 4.0 is the radius of its foot. It is
// not derived from the mesh, so resizing a prop means checking it here.
PropShape MakeShape(Prop prop) {
    switch (prop) {
        case Prop::Pine: return {Pine(7.0f, kPineGreen, kPineDeep, false).BuildDrawOnly(), 2.4f};
        case Prop::TallPine: return {Pine(10.0f, kPineDeep, kPineGreen, false).BuildDrawOnly(), 3.4f};
        case Prop::SnowPine: return {Pine(8.0f, kPineDeep, kPineGreen, true).BuildDrawOnly(), 2.8f};
        case Prop::RoundTree: return {RoundTree().BuildDrawOnly(), 2.6f};
        case Prop::Bush: return {Bush(kLeaf).BuildDrawOnly(), 1.8f};
        case Prop::Rock: return {Rock(kStone, false).BuildDrawOnly(), 2.4f};
        case Prop::SnowRock: return {Rock(Color(0.6f, 0.62f, 0.68f, 1.0f), true).BuildDrawOnly(), 2.4f};
        case Prop::Palm: return {Palm().BuildDrawOnly(), 3.5f};
        case Prop::SandMound: return {SandMound(3.5f, 1.2f, kSand).BuildDrawOnly(), 3.5f};
        case Prop::Cactus: return {Cactus().BuildDrawOnly(), 1.2f};
        case Prop::RockPillar: return {RockPillar().BuildDrawOnly(), 2.8f};
        case Prop::Mesa: return {Mesa().BuildDrawOnly(), 4.0f};
        case Prop::Dune: return {SandMound(7.0f, 2.6f, Color(0.93f, 0.78f, 0.50f, 1.0f)).BuildDrawOnly(), 7.0f};
        case Prop::DryBush: return {DryBush().BuildDrawOnly(), 1.2f};
        case Prop::Flag: return {Flag().BuildDrawOnly(), 2.0f};
        case Prop::Stand: return {Stand().BuildDrawOnly(), 6.5f};
    }
    // Reached only by a value outside the enum; a new Prop needs its own case above.
    return {Bush(kLeaf).BuildDrawOnly(), 1.8f};
}

// Weights count only against the others in their list: the meadow's add up to 8, so RoundTree
// comes 3 times in 8.
constexpr PropChance kMeadow[] = {{Prop::RoundTree, 3}, {Prop::Bush, 3}, {Prop::Pine, 1}, {Prop::Rock, 1}};
constexpr PropChance kHills[] = {{Prop::Pine, 4}, {Prop::TallPine, 2}, {Prop::Rock, 2}, {Prop::Bush, 1}};
constexpr PropChance kCoast[] = {{Prop::Palm, 4}, {Prop::SandMound, 2}, {Prop::Rock, 1}, {Prop::Bush, 1}};
constexpr PropChance kCanyon[] = {{Prop::RockPillar, 4}, {Prop::Mesa, 1}, {Prop::Cactus, 2}, {Prop::DryBush, 2}};
constexpr PropChance kForest[] = {{Prop::Pine, 3}, {Prop::TallPine, 2}, {Prop::RoundTree, 3}, {Prop::Bush, 2}};
constexpr PropChance kDunes[] = {{Prop::Dune, 5}, {Prop::Cactus, 1}, {Prop::DryBush, 2}};
constexpr PropChance kSummit[] = {{Prop::SnowPine, 4}, {Prop::SnowRock, 2}, {Prop::Pine, 1}, {Prop::Rock, 1}};
constexpr PropChance kFinal[] = {{Prop::RoundTree, 2}, {Prop::Pine, 2}};
constexpr PropChance kFinalFinish[] = {{Prop::Flag, 3}, {Prop::Stand, 2}};

}  // namespace

const PropShape& Shape(Prop prop) {
    // A std::map does not move its entries on insertion, so references handed out earlier stay
    // valid as more props are built.
    static std::map<Prop, PropShape> shapes;
    auto it = shapes.find(prop);
    if (it == shapes.end()) it = shapes.emplace(prop, MakeShape(prop)).first;
    return it->second;
}

const engine::MaterialRef& PropMaterial() {
    static const engine::MaterialRef material = std::make_shared<engine::Material>("Scenery", Color::white());
    return material;
}

std::span<const PropChance> PropsOf(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Meadow: return kMeadow;
        case SceneryKind::Hills: return kHills;
        case SceneryKind::Coast: return kCoast;
        case SceneryKind::Canyon: return kCanyon;
        case SceneryKind::Forest: return kForest;
        case SceneryKind::Dunes: return kDunes;
        case SceneryKind::Summit: return kSummit;
        case SceneryKind::Final: return kFinal;
    }
    return kMeadow;
}

std::span<const PropChance> FinishPropsOf(SceneryKind kind) {
    if (kind == SceneryKind::Final) return kFinalFinish;
    return {};
}

// `chances` must hold at least one entry, so an empty list from FinishPropsOf has to be handled
// before the call. In the meadow a roll of 0.5 becomes 4 of 8: RoundTree uses up 3, and the 1 left
// falls within Bush's 3.
Prop Pick(std::span<const PropChance> chances, float roll) {
    float total = 0.0f;
    for (const PropChance& c : chances) total += c.weight;
    float left = roll * total;
    for (const PropChance& c : chances) {
        if (left < c.weight) return c.prop;
        left -= c.weight;
    }
    // A roll of 1, or rounding in the subtractions, can pass every entry; the last one then takes
    // it.
    return chances.back().prop;
}

}  // namespace game::content::scenery
