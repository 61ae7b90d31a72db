/*
 * Checks how the director turns its list of field of view layers into one angle, and how SetFov
 * changes a layer's weight. CalculateFov folds the layers over a base of 60 degrees: Equal layers
 * pull the running value towards their own, and Addition layers add their weighted share. Each
 * frame an enabled director writes the result to the live lens, from where it reaches the main
 * camera. Weights change at once or through a tween, and a new SetFov on a layer replaces the
 * tween running on it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "camera_test_support.h"
#include "engine/core/errors.h"

namespace Game::testing {
namespace {

using Mode = CameraFovData::FovMode;

class FovLayersTest : public DirectorTest {};

TEST_F(FovLayersTest, TheLayersCombineInArrayOrder) {
    struct Case {
        const char* name;
        std::vector<CameraFovData> layers;
        float expected;
    };
    auto eq = [](float fov, float weight, int32_t priority = 0) {
        return Layer("layer", Mode::Equal, fov, weight, priority);
    };
    auto add = [](float fov, float weight, int32_t priority = 0) {
        return Layer("layer", Mode::Addition, fov, weight, priority);
    };
    // An Equal layer moves the value by its weight: 90 at half takes 60 to 75, and adding 10 gives
    // 85. Order matters between Equal layers: 80 in full and then 40 at half ends at 60, while 40
    // at half and then 80 in full ends at 80. In the last case 100 + 4 - 3 = 101, wherever the
    // additions stand.
    const Case cases[] = {
        {"no layers", {}, 60.0f},
        {"equal 90 at half, then addition 10", {eq(90, 0.5f), add(10, 1)}, 85.0f},
        {"equal 80 full, then 40 at half", {eq(80, 1), eq(40, 0.5f)}, 60.0f},
        {"equal 40 at half, then 80 full", {eq(40, 0.5f), eq(80, 1)}, 80.0f},
        {"an equal layer above priority 100000", {eq(120, 1, 100001)}, 60.0f},
        {"an equal layer at priority 100000", {eq(120, 1, 100000)}, 120.0f},
        {"an addition ignores priority", {add(5, 1, 100001)}, 65.0f},
        {"an addition's weight is not clamped", {add(10, 2)}, 80.0f},
        {"an equal layer's weight is", {eq(90, 3)}, 90.0f},
        {"additions sum wherever they stand", {add(4, 1), eq(100, 1), add(-6, 0.5f)}, 101.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director->fovs = c.layers;
        // Works on the layers alone, so no scene has to be initialised and no camera has to be
        // live.
        EXPECT_FLOAT_EQ(director->CalculateFov(), c.expected);
    }
    // Above priority 100000 an Equal layer has no effect at any of these weights, from 0 to 1 in
    // quarters.
    for (int weight = 0; weight <= 4; ++weight) {
        director->fovs = {eq(10, weight * 0.25f, 100001)};
        EXPECT_FLOAT_EQ(director->CalculateFov(), 60.0f);
    }
}

TEST_F(FovLayersTest, EveryFrameTheFieldOfViewReachesTheLiveLensAndTheCameraInTheSameFrame) {
    engine::VirtualCamera& live = InitializeWithDefaultCamera();
    director->fovs = {Layer("Default Fov", Mode::Equal, 70, 1), Layer("Nitro Fov", Mode::Addition, 10, 0)};
    app.RunFrame();
    EXPECT_FLOAT_EQ(director->currentFov, 70.0f);
    EXPECT_FLOAT_EQ(live.lens.fieldOfView, 70.0f);
    // This holds only if the director writes the lens before the brain copies it to the camera;
    // the other way round the camera would lag a frame behind.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);

    director->SetFov(CameraFovs::NitroFov, 1.0f);
    app.RunFrame();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);

    // A disabled director leaves the lens where it was; enabled again it goes on.
    director->SetEnabled(false);
    // The weight is stored even while the director is disabled; only the per-frame write to the
    // lens waits, so 80 stays until it is enabled again.
    director->SetFov(CameraFovs::NitroFov, 0.0f);
    app.RunFrame();
    EXPECT_FLOAT_EQ(live.lens.fieldOfView, 80.0f);
    director->SetEnabled(true);
    app.RunFrame();
    EXPECT_FLOAT_EQ(live.lens.fieldOfView, 70.0f);
}

TEST_F(FovLayersTest, SetFovClampsTheWeightAndStopsARunningAnimationWhereItIs) {
    // CameraFovs values serve as indexes into this list, so the order matters: NitroFov is 1 and
    // SpeedFov is 3.
    director->fovs = {Layer("Default Fov", Mode::Equal, 60, 1), Layer("Nitro Fov", Mode::Addition, 10, 0),
                      Layer("Boost Fov", Mode::Addition, 10, 0), Layer("Speed Fov", Mode::Addition, 20, 0)};
    struct Case {
        float weight;
        float stored;
    };
    for (const Case& c : {Case{1.7f, 1.0f}, Case{-0.3f, 0.0f}, Case{0.4f, 0.4f}}) {
        director->SetFov(CameraFovs::SpeedFov, c.weight);
        EXPECT_FLOAT_EQ(director->fovs[3].weight, c.stored);
    }

    director->SetFov(CameraFovs::NitroFov, 1.0f, 1.0f, engine::Ease::Linear);
    RunSeconds(0.25f);
    director->SetFov(CameraFovs::NitroFov, 0.2f);
    // The stopped animation had 0.75 s left and would have reached 1 within this second.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(director->fovs[1].weight, 0.2f);

    // Value 4 lies past the last layer. After the resize even a proper enumeration value such as
    // SpeedFov is refused, because its layer is gone.
    EXPECT_THROW(director->SetFov(static_cast<CameraFovs>(4), 1.0f), engine::IndexError);
    director->fovs.resize(2);
    EXPECT_THROW(director->SetFov(CameraFovs::SpeedFov, 1.0f), engine::IndexError);
}

TEST_F(FovLayersTest, AnAnimatedSetFovEasesFromTheCurrentWeightAndCallsBackOnceAtTheEnd) {
    director->fovs = {Layer("Default Fov", Mode::Equal, 60, 1), Layer("Nitro Fov", Mode::Addition, 20, 0.2f)};
    int completions = 0;
    director->SetFov(CameraFovs::NitroFov, 1.5f, 0.5f, engine::Ease::Linear, [&] { ++completions; });
    RunSeconds(0.25f);
    // The target 1.5 is clamped to 1 before the animation starts: halfway from 0.2 that gives 0.6,
    // where an unclamped target would give 0.85.
    EXPECT_NEAR(director->fovs[1].weight, 0.6f, 0.03f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(director->fovs[1].weight, 1.0f);
    // Frames went on for about a quarter of a second after the end, so a callback repeated on
    // later frames would have been counted.
    EXPECT_EQ(completions, 1);

    // A new animation replaces the running one: the first one's callback never comes.
    int firstDone = 0;
    director->SetFov(CameraFovs::NitroFov, 0.0f, 1.0f, engine::Ease::Linear, [&] { ++firstDone; });
    RunSeconds(0.5f);
    director->SetFov(CameraFovs::NitroFov, 1.0f, 0.5f, engine::Ease::Linear);
    // The replaced animation had half a second left, so its callback would have come by now.
    RunSeconds(1.0f);
    EXPECT_EQ(firstDone, 0);
    EXPECT_FLOAT_EQ(director->fovs[1].weight, 1.0f);
}

TEST_F(FovLayersTest, ARunningAnimationSurvivesTheLayerArrayGrowingAndEndsWithItsDirector) {
    director->fovs = {Layer("Default Fov", Mode::Equal, 60, 1), Layer("Nitro Fov", Mode::Addition, 20, 0)};
    // The tween has to find its layer anew on each step; a pointer kept from the start would
    // dangle once the list reallocates.
    director->SetFov(CameraFovs::NitroFov, 1.0f, 0.5f, engine::Ease::Linear);
    director->fovs.reserve(64);  // moves every layer
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(director->fovs[1].weight, 1.0f);

    // Leaves a tween in flight, so that the director is destroyed in the middle of an animation.
    director->SetFov(CameraFovs::NitroFov, 0.0f, 0.5f, engine::Ease::Linear);
    engine::Object::DestroyImmediate(&director->gameObject());
    RunSeconds(1.0f);  // the tween is dropped with its director, without touching freed layers
}

}  // namespace
}  // namespace Game::testing
