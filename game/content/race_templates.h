#pragma once
// The templates of the race: the player's car, the opponent and the NOS canister. The level builder
// places them on the start grid and the canister places of a level file.
namespace game::content {

inline constexpr const char* kPlayerCarTemplate = "PlayerCar";
inline constexpr const char* kOpponentTemplate = "Opponent";
inline constexpr const char* kNosCanisterTemplate = "NosCanister";

void RegisterRaceTemplates();

}  // namespace game::content
