#pragma once
// PlayerData: the tuning of the player's car, shared by its speed, steering, revs and effects.
#include "engine/assets/assets.h"

class PlayerData : public engine::DataAsset {
    VELLOX_DATA_ASSET(PlayerData)
public:
    float NossAppendSpeed = 20.0f;
    float MaxSpeed = 10.0f;
    float Acceleration = 2.0f;
    float NossAppendAcceleration = 2.0f;
    float BreakAcceleration = 0.25f;
    float LeftRightMoveSpeed = 10.0f;
    float WheelRotateSpeed = 5.0f;
    float JoystickValueLerpSpeed = 3.0f;
    float UsedNosPerSec = 3.0f;
    float AngularVelocityMultiplier = 75.0f;
    float AngularVelocityLerpSpeed = 1.25f;
    float AngularVelocityBlendAnimMultiplier = 1.0f;

    void Describe(engine::AssetFields& f) override;
};
