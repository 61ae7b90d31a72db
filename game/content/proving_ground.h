#pragma once
// The proving ground: an open field where the raycast car is driven by hand, without a race around it.
// Opened with --scene proving-ground.
//
// The car starts on a flat concrete pad facing +Z, at the foot of a long straight with two ramps beside it.
// Left of the straight runs a slalom of cones, right of it a bumpy stretch, and beyond the slalom a
// closed loop of road banked in its bends. Arrows or WASD (or the left stick) drive and steer, Space
// (or the pad's South button) brakes and locks the rear wheels, R puts the car back on its wheels.
#include "engine/core/math/types.h"
#include "engine/core/scene.h"

namespace game::content {

inline constexpr const char* kProvingGroundScene = "proving-ground";

// Where the car starts, at its mount height.
inline constexpr engine::Vec3 kProvingGroundStart{0.0f, 0.75f, 0.0f};

// Features, for the tests that drive to them: the long straight along +Z from the pad, the two ramps on
// a lane beside it (their foot), the bumpy stretch's start and the slalom's first cone.
inline constexpr float kProvingGroundStraightEnd = 460.0f;
inline constexpr engine::Vec3 kProvingGroundRamp1{16.0f, 0.0f, 160.0f};
inline constexpr engine::Vec3 kProvingGroundRamp2{16.0f, 0.0f, 300.0f};
inline constexpr engine::Vec3 kProvingGroundBumps{32.0f, 0.0f, 60.0f};
inline constexpr engine::Vec3 kProvingGroundSlalom{-32.0f, 0.0f, 60.0f};
inline constexpr float kProvingGroundBumpsLength = 110.0f;
// The banked loop: two straights along Z about its centre joined by half circles of the radius (on the
// road's middle), the road's width, and the bank of the bends in degrees.
inline constexpr engine::Vec3 kProvingGroundLoopCentre{-170.0f, 0.0f, 230.0f};
inline constexpr float kProvingGroundLoopStraight = 160.0f;
inline constexpr float kProvingGroundLoopRadius = 48.0f;
inline constexpr float kProvingGroundLoopWidth = 14.0f;
inline constexpr float kProvingGroundLoopBank = 14.0f;

// The skid-trail renderer and a wheel's skid emitter with its tyre smoke, as the car's templates.
inline constexpr const char* kSkidmarksTemplate = "PallornSkidmarks";
inline constexpr const char* kWheelSkidTemplate = "PallornWheelSkid";

// Registers the scene and the car's templates.
void RegisterProvingGround();
void BuildProvingGround(engine::Scene& scene);

}  // namespace game::content
