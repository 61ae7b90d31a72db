#pragma once
// AIDriveData: the driving tuning shared by the opponents: how fast they turn along the track, how their
// riders lean and how hard they are pushed across the road.
#include "engine/assets/assets.h"

class AIDriveData : public engine::DataAsset {
    VELLOX_DATA_ASSET(AIDriveData)
public:
    float AngularVelocityMultiplier = 55.0f;  // kept for the designers' files; the race does not read it
    float AngularVelocityLerpSpeed = 1.0f;
    float AnimBlendLerpSpeed = 2.0f;
    float AnimBlendValueMultiplier = 1.25f;
    float LeftRightBlendMoveSpeed = 2.0f;
    float LeftRightFixMoveSpeed = 3.0f;
    float LeftRightFixDistance = 2.0f;
    // The speed comes from the level's difficulty settings; these stay for the designers' files.
    float MaxSpeed = 10.0f;
    float Acceleration = 2.0f;
    float BreakAcceleration = 0.25f;
    float WheelRotateSpeed = 5.0f;

    void Describe(engine::AssetFields& f) override;
};
