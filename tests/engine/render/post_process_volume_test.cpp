/*
 * Checks how the volumes in a scene combine into a single post-processing profile. Blend starts
 * from a neutral profile and moves it towards each participating volume's profile by that volume's
 * weight, from the lowest priority to the highest. The tests change volumes in place and call
 * Blend again, so enabling, priority and weight must take effect on the next call.
 */
#include "engine/render/post_process_volume.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "render_test_support.h"

namespace engine {
namespace {

class PostProcessVolumeTest : public render_test::SceneTest {
protected:
    PostProcessVolume& MakeVolume(float priority, float weight, float vignette, Color tint = Color::white()) {
        return Make<PostProcessVolume>("volume", [&](PostProcessVolume& v) {
            v.priority = priority;
            v.SetWeight(weight);
            v.profile.vignette = vignette;
            v.profile.tint = tint;
        });
    }
};

TEST_F(PostProcessVolumeTest, WithoutVolumesTheBlendIsNeutral) {
    EXPECT_EQ(PostProcessVolume::Blend(), PostProcessProfile{});
}

TEST_F(PostProcessVolumeTest, OneVolumeBlendsOverNeutralByItsWeight) {
    PostProcessVolume& speed = MakeVolume(0, 0.25f, 0.8f, Color{0, 0, 1, 1});
    speed.profile.motionBlur = 1;
    speed.profile.saturation = -40;
    const PostProcessProfile p = PostProcessVolume::Blend();
    // A quarter of the way from neutral: 0.8 * 0.25 = 0.2, and -40 * 0.25 = -10. The tint moves
    // from white, so red and green fall from 1 to 0.75.
    EXPECT_FLOAT_EQ(p.vignette, 0.2f);
    EXPECT_FLOAT_EQ(p.motionBlur, 0.25f);
    EXPECT_FLOAT_EQ(p.saturation, -10);
    EXPECT_EQ(p.tint, (Color{0.75f, 0.75f, 1, 1}));
    speed.SetWeight(0);
    EXPECT_EQ(PostProcessVolume::Blend(), PostProcessProfile{});
}

TEST_F(PostProcessVolumeTest, HigherPriorityBlendsLastWhateverTheEnableOrder) {
    MakeVolume(5, 0.5f, 1.0f);
    PostProcessVolume& low = MakeVolume(1, 1.0f, 0.2f);
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend().vignette, 0.6f) << "0.2 first, then half way to 1";
    // Now the volume with weight 0.5 goes first, and the one with full weight replaces its result
    // with 0.2.
    low.priority = 10;
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend().vignette, 0.2f) << "the full-weight volume has the last word";
}

TEST_F(PostProcessVolumeTest, OnlyEnabledGlobalVolumesOnActiveObjectsTakePart) {
    // Both have full weight and b comes last, so 0.9 means b took part and 0.5 means it did not.
    PostProcessVolume& a = MakeVolume(0, 1, 0.5f);
    PostProcessVolume& b = MakeVolume(1, 1, 0.9f);
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend().vignette, 0.9f);
    b.SetEnabled(false);
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend().vignette, 0.5f);
    b.SetEnabled(true);
    b.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend().vignette, 0.5f);
    b.gameObject().SetActive(true);
    b.isGlobal = false;
    EXPECT_FLOAT_EQ(PostProcessVolume::Blend().vignette, 0.5f);
    // Only b is left, and it is not global, so the blend is neutral again.
    Object::DestroyImmediate(&a.gameObject());
    EXPECT_EQ(PostProcessVolume::Blend(), PostProcessProfile{});
}

TEST_F(PostProcessVolumeTest, WeightIsClampedToZeroToOne) {
    PostProcessVolume& v = MakeVolume(0, 1, 1);
    // NaN must end up as 0; it compares false with both limits, so simple comparisons would let it
    // through.
    for (auto [given, kept] : {std::pair{-0.5f, 0.0f}, {0.4f, 0.4f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        v.SetWeight(given);
        EXPECT_EQ(v.weight(), kept) << given;
    }
}

}  // namespace
}  // namespace engine
