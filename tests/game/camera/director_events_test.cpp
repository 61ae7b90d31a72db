/*
 * Raises game events on the real event bus and checks how the director's cameras and field of view
 * layers answer. Bindings are made when the director is initialised, so the camera and layer data
 * has to be filled in before that. From then on an event switches the live camera or starts a
 * tween of a layer's weight, and later frames carry that weight into the lens. The tests also
 * cover when bindings end and which data names initialisation accepts.
 */
#include <gtest/gtest.h>

#include "camera_test_support.h"
#include "engine/core/errors.h"

namespace Game::testing {
namespace {

using Mode = CameraFovData::FovMode;

class DirectorEventsTest : public DirectorTest {
protected:
    // The nitro layer rises when NOS starts and falls when it stops.
    void BindNitroLayer() {
        CameraFovData nitro = Layer("Nitro Fov", Mode::Addition, 20, 0);
        nitro.registerToEvent = true;
        // Weight 1 is reached in 0.5 s and weight 0 in 0.25 s, both linearly, which the waiting
        // times in the tests rely on.
        nitro.targetEvents = {FovEvent{EventTypes::PlayerUsingNos, 1.0f, 0.5f, engine::Ease::Linear},
                              FovEvent{EventTypes::PlayerStopUsingNos, 0.0f, 0.25f, engine::Ease::Linear}};
        // The nitro layer has to stay second, because NitroWeight reads index 1.
        director->fovs = {Layer("Default Fov", Mode::Equal, 60, 1), nitro};
    }
    float NitroWeight() const { return director->fovs[1].weight; }
};

TEST_F(DirectorEventsTest, EventBoundLayersAnimateTheirWeightUntilTheLevelEnds) {
    BindNitroLayer();
    engine::VirtualCamera& live = InitializeWithDefaultCamera();

    Raise(EventTypes::PlayerUsingNos);
    RunSeconds(0.25f);
    // Half of the 0.5 s rise. One frame adds about 0.033, so the tolerance covers a single frame.
    EXPECT_NEAR(NitroWeight(), 0.5f, 0.04f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(NitroWeight(), 1.0f);
    // The Equal layer gives 60 and the Addition layer adds its full 20.
    EXPECT_FLOAT_EQ(live.lens.fieldOfView, 80.0f);

    Raise(EventTypes::PlayerStopUsingNos);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(NitroWeight(), 0.0f);

    // The level-end sweep drops the bindings: the layer no longer listens.
    Raise(EventTypes::LevelFinish);
    Raise(EventTypes::PlayerUsingNos);
    RunSeconds(1.0f);
    // A surviving binding would have brought the weight to 1 in half a second, well within the
    // second that was run.
    EXPECT_FLOAT_EQ(NitroWeight(), 0.0f);
}

TEST_F(DirectorEventsTest, EveryBindingIsAnAutoUnregisteredListenerOfItsEvent) {
    BindNitroLayer();
    CameraState state{"Default", &MakeVirtualCamera("Default Cam"), true,
                      {EventTypes::LevelSuccess, EventTypes::PlayerUsingNos}};
    director->cameras = {state};
    director->OnSceneLoadComplete();
    const auto& sweep = registry->EventManager().AutoUnregisterEvents();
    // Two events of the camera and two of the nitro layer. Cameras are bound before layers, and
    // PlayerUsingNos appears twice because each binding has its own entry.
    ASSERT_EQ(sweep.size(), 4u);
    EXPECT_EQ(sweep[0].eventType, EventTypes::LevelSuccess);
    EXPECT_EQ(sweep[1].eventType, EventTypes::PlayerUsingNos);
    EXPECT_EQ(sweep[2].eventType, EventTypes::PlayerUsingNos);
    EXPECT_EQ(sweep[3].eventType, EventTypes::PlayerStopUsingNos);
}

TEST_F(DirectorEventsTest, AGoneDirectorsBindingsAreSkipped) {
    BindNitroLayer();
    InitializeWithDefaultCamera();
    // No level-end event has been raised, so the bindings are still on the bus when their director
    // goes.
    engine::Object::DestroyImmediate(&director->gameObject());
    EXPECT_NO_THROW(Raise(EventTypes::PlayerUsingNos));
    // As long as the whole rise, so a tween started by the event would play out here.
    RunSeconds(0.5f);
}

TEST_F(DirectorEventsTest, AnEventSwitchClosesTheLiveCameraAndOpensItsOwn) {
    engine::VirtualCamera& chase = MakeVirtualCamera("Chase Cam");
    engine::VirtualCamera& intro = MakeVirtualCamera("Intro Cam", false);
    director->cameras = {CameraState{"Default", &chase, true, {EventTypes::LevelStart}}};
    director->OnSceneLoadComplete();
    EXPECT_EQ(director->currentCamera, &chase);
    EXPECT_TRUE(chase.gameObject().activeSelf());
    // The brain picks the live camera during a frame. The fixture's default blend of 0 makes that
    // a cut, so one frame is enough.
    app.RunFrame();
    EXPECT_TRUE(chase.isLive());

    // Content shows an intro camera first; the start of the race switches back to the chase camera.
    director->currentCamera = &intro;
    // The intro camera has no noise; clearing the field also lets the check below show that the
    // switch fetches the chase camera's noise again.
    director->noise = nullptr;
    intro.gameObject().SetActive(true);
    // The chase camera is still active too, so the priority has to decide between them.
    intro.priority = 20;
    app.RunFrame();
    EXPECT_TRUE(intro.isLive());

    Raise(EventTypes::LevelStart);
    // The switch happens inside the event call: both active flags have changed before another
    // frame runs.
    EXPECT_FALSE(intro.gameObject().activeSelf());
    EXPECT_TRUE(chase.gameObject().activeSelf());
    EXPECT_EQ(director->currentCamera, &chase);
    EXPECT_EQ(director->noise, chase.GetComponent<engine::CameraNoise>());
    app.RunFrame();
    EXPECT_TRUE(chase.isLive());
}

TEST_F(DirectorEventsTest, DataNamesMustNameTheirEnumerationValueOnlyWhenBoundToEvents) {
    struct Case {
        const char* cameraName;
        bool cameraBound;
        const char* layerName;
        bool layerBound;
        bool fails;
    };
    // For bound entries spaces are ignored, but letter case and other characters count: " De fault
    // " passes, while "NitroFOV", "Nitro_Fov" and "default" fail. An unbound entry may have any
    // name, such as "Chase" in the third case.
    const Case cases[] = {
        {"Default", true, "Nitro Fov", true, false},
        {" De fault ", true, "SpeedFov", true, false},
        {"Chase", false, "Jump Fov", false, false},
        {"Chase", true, "NitroFov", true, true},
        {"Default", true, "NitroFOV", true, true},
        {"Default", true, "Nitro_Fov", true, true},
        {"default", true, "NitroFov", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cameraName) + " / " + c.layerName);
        engine::VirtualCamera& vcam = MakeVirtualCamera("Cam");
        director->cameras = {CameraState{c.cameraName, &vcam, c.cameraBound, {EventTypes::LevelSuccess}}};
        CameraFovData layer = Layer(c.layerName, Mode::Addition, 10, 0);
        layer.registerToEvent = c.layerBound;
        layer.targetEvents = {FovEvent{EventTypes::PlayerUsingNos, 1.0f, 0.1f, engine::Ease::Linear}};
        director->fovs = {layer};
        // Cleared so that the checks below see the result of this pass and not the camera of the
        // previous case.
        director->currentCamera = nullptr;
        if (c.fails) {
            // One bad name is enough, of a camera or of a layer. In the "NitroFOV" case the
            // camera's own name is good, yet it is not opened either.
            EXPECT_THROW(director->OnSceneLoadComplete(), engine::ArgumentError);
            EXPECT_EQ(director->currentCamera, nullptr) << "initialisation stops at the bad name";
        } else {
            EXPECT_NO_THROW(director->OnSceneLoadComplete());
            EXPECT_EQ(director->currentCamera, &vcam);
        }
        engine::Object::DestroyImmediate(&vcam.gameObject());
    }
}

TEST_F(DirectorEventsTest, TheScenesPriorityPassInitialisesTheDirector) {
    BindNitroLayer();
    engine::VirtualCamera& vcam = MakeVirtualCamera("Default Cam");
    director->cameras = {CameraState{"Default", &vcam, false, {}}};
    // Inactive before the pass, to show that initialisation doesn't depend on the director's
    // object being active.
    director->gameObject().SetActive(false);
    // The static pass is the only initialisation here; the test doesn't call OnSceneLoadComplete
    // itself.
    Vorn::Managers::Game::VornBehaviour::Initialize();
    EXPECT_EQ(director->currentCamera, &vcam);
    EXPECT_TRUE(vcam.gameObject().activeSelf());
    // An inactive director still binds its events, and takes up the per-frame work once it is active.
    director->gameObject().SetActive(true);
    Raise(EventTypes::PlayerUsingNos);
    // Longer than the 0.5 s rise, so the lens should show the full 60 + 20.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(vcam.lens.fieldOfView, 80.0f);
}

}  // namespace
}  // namespace Game::testing
