/*
 * Hands each tuning value to the asset system under a text name. The names are plain strings, so
 * renaming a member leaves the asset's field name unchanged.
 */
#include "game/race/player_data.h"

void PlayerData::Describe(engine::AssetFields& f) {
    f.Field("NossAppendSpeed", NossAppendSpeed);
    f.Field("MaxSpeed", MaxSpeed);
    f.Field("Acceleration", Acceleration);
    f.Field("NossAppendAcceleration", NossAppendAcceleration);
    f.Field("BreakAcceleration", BreakAcceleration);
    f.Field("LeftRightMoveSpeed", LeftRightMoveSpeed);
    f.Field("WheelRotateSpeed", WheelRotateSpeed);
    f.Field("JoystickValueLerpSpeed", JoystickValueLerpSpeed);
    f.Field("UsedNosPerSec", UsedNosPerSec);
    f.Field("AngularVelocityMultiplier", AngularVelocityMultiplier);
    // A plain rate per second, whereas ApplySpeed divides the acceleration values by 100.
    f.Field("AngularVelocityLerpSpeed", AngularVelocityLerpSpeed);
    f.Field("AngularVelocityBlendAnimMultiplier", AngularVelocityBlendAnimMultiplier);
}
