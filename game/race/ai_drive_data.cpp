/*
 * Binds each driving tuning value to an asset field of the same name; all go through Field rather
 * than Required, and the strings must match the data files, so renaming one affects existing
 * assets.
 */
#include "game/race/ai_drive_data.h"

void AIDriveData::Describe(engine::AssetFields& f) {
    f.Field("AngularVelocityMultiplier", AngularVelocityMultiplier);
    f.Field("AngularVelocityLerpSpeed", AngularVelocityLerpSpeed);
    f.Field("AnimBlendLerpSpeed", AnimBlendLerpSpeed);
    f.Field("AnimBlendValueMultiplier", AnimBlendValueMultiplier);
    f.Field("LeftRightBlendMoveSpeed", LeftRightBlendMoveSpeed);
    f.Field("LeftRightFixMoveSpeed", LeftRightFixMoveSpeed);
    f.Field("LeftRightFixDistance", LeftRightFixDistance);
    f.Field("MaxSpeed", MaxSpeed);
    f.Field("Acceleration", Acceleration);
    f.Field("BreakAcceleration", BreakAcceleration);
    f.Field("WheelRotateSpeed", WheelRotateSpeed);
}
