#pragma once
// DriverInfo: one car's standing in the race: its place and the text shown for it.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "game/core/initializable.h"

class DriverInfo : public engine::Behaviour, public IInitializable {
public:
    void Initialize() override {}

    int32_t Placement() const { return placement; }
    const std::string& PlacementString() const { return placementString; }
    void SetPlacement(int32_t place, std::string text) {
        placement = place;
        placementString = std::move(text);
    }

private:
    int32_t placement = 0;
    std::string placementString;
};
