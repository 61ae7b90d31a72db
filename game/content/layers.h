#pragma once
// The object layers of the game, as casts and triggers select them.
namespace game::layers {

inline constexpr int kDefault = 0;
inline constexpr int kRoad = 8;
inline constexpr int kGround = 9;
inline constexpr int kCar = 10;
inline constexpr int kTrigger = 11;

}  // namespace game::layers
