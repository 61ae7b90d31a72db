#pragma once
#include <cstdint>

#include "engine/core/behaviour.h"
#include "game/core/initializable.h"

class EnvironmentInfo;

// Gives later levels a sky chosen at random.
class EnvironmentController : public engine::Behaviour, public IInitializable {
public:
    static constexpr int32_t kRandomSkyFromLevel = 9;
    ::EnvironmentInfo* EnvironmentInfo = nullptr;  // owned by the asset database

    void Initialize() override;
    void ChangeMat(int matCoUNT) { (void)matCoUNT; }
};
