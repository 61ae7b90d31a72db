#pragma once
// The props that stand beside the tracks, and which of them a level's character plants. Each prop is
// one generated mesh, built once and shared by every place it stands (drawn instanced), coloured by
// its vertices so that all of them draw with the one scenery material.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/assets/enum_names.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace game::content {

// A level's character, as its file names it ("scenery").
enum class SceneryKind : int32_t { Meadow, Hills, Coast, Canyon, Forest, Dunes, Summit, Final };

}  // namespace game::content

template <>
struct engine::EnumNames<game::content::SceneryKind> {
    static constexpr std::array names{"meadow", "hills", "coast", "canyon", "forest", "dunes", "summit", "final"};
};

namespace game::content::scenery {

enum class Prop {
    Pine,
    TallPine,
    SnowPine,
    RoundTree,
    Bush,
    Rock,
    SnowRock,
    Palm,
    SandMound,
    Cactus,
    RockPillar,
    Mesa,
    Dune,
    DryBush,
    Flag,
    Stand,
};

struct PropShape {
    std::shared_ptr<const engine::Mesh> mesh;
    // How far the prop reaches from its foot at scale 1: a prop is scaled down where it would reach
    // over the barrier.
    float footprint = 1.0f;
};

// The prop's mesh, built on first use and kept for the run; draw-only (a window keeps it on the GPU).
const PropShape& Shape(Prop prop);
// The lit, vertex-coloured material every prop draws with.
const engine::MaterialRef& PropMaterial();

struct PropChance {
    Prop prop;
    float weight;
};

// What grows along the track of a level of this kind.
std::span<const PropChance> PropsOf(SceneryKind kind);
// What stands near the finish of a level of this kind (empty: the same as elsewhere).
std::span<const PropChance> FinishPropsOf(SceneryKind kind);
// A draw from a list of chances; `roll` is in 0..1.
Prop Pick(std::span<const PropChance> chances, float roll);

}  // namespace game::content::scenery
