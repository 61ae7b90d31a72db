/*
 * Checks how an Animator plays a controller's states on the objects below its own: blend trees,
 * crossfades started by triggers, exits at a clip's end, speeds and the return to rest poses. Clip
 * and Hold build clips in code, RiderController joins them into one controller, and the fixture
 * puts that on a bike with a rider and a head. Most tests set a parameter or trigger, call Update
 * with a chosen step and read the transforms, so the expected poses can be worked out by hand.
 * Parameters and triggers act on the pose only at the next Update.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// A clip that holds one value (or runs between two) on one property of one target.
AnimationClipRef Clip(std::string name, std::string path, Vec3 from, Vec3 to, float length = 1,
                      bool loop = true, AnimatedProperty property = AnimatedProperty::LocalPosition) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    // Two keys, at 0 and at the end, make a straight line: from z = 0 to z = 4 over 0.5, the value
    // after 0.125 is 1.
    clip->tracks.push_back({std::move(path), property, {{0.0f, from}, {length, to}}});
    return clip;
}

// The same value at both ends makes the pose independent of time, so what a test reads depends
// only on the blend weights.
AnimationClipRef Hold(std::string name, std::string path, Vec3 value) {
    return Clip(name, path, value, value);
}

// The rider's set-up: a bike whose rider leans by a blend tree, with a boost pose behind triggers, and
// a one-shot jump that returns to riding at its end.
AnimatorController RiderController() {
    AnimatorController c;
    c.floatParameters = {"RiderBlend"};
    c.triggerParameters = {"NosBlend", "RideBlend"};
    // Each threshold equals the x its clip holds, so the rider's x can be compared directly with
    // the blend parameter.
    AnimatorState ride{"Ride", nullptr,
                       BlendTree1D{"RiderBlend",
                                   {{-1.0f, Hold("LeanLeft", "Rider", {-1, 0, 0})},
                                    {0.0f, Hold("Upright", "Rider", {0, 0, 0})},
                                    {1.0f, Hold("LeanRight", "Rider", {1, 0, 0})}}}};
    // Hold's clip is copied so that a second track can be added. No other state here moves the
    // head, which lets the tests watch a property being given back.
    auto boost = std::make_shared<AnimationClip>(*Hold("Boost", "Rider", {0, 2, 0}));
    boost->tracks.push_back({"Rider/Head", AnimatedProperty::LocalScale, {{0.0f, Vec3(2)}}});
    AnimatorState nos{"Nos", boost};
    // Not looping and 0.5 long, so normalized time is twice the time played: 0.125 gives 0.25.
    AnimatorState jump{"Jump", Clip("Jump", "Rider", {0, 0, 0}, {0, 0, 4}, 0.5f, false)};
    // Tests change this controller by index, so the order matters: 0 is Ride, 1 is Nos, 2 is Jump.
    c.states = {ride, nos, jump};
    // An entry reads from, to, trigger, crossfade length. The one from Jump names no trigger and
    // is taken when its clip ends, at once, since its length is 0.
    c.transitions = {
        {"Ride", "Nos", "NosBlend", 0.2f}, {"Nos", "Ride", "RideBlend", 0.2f}, {"Jump", "Ride", "", 0.0f}};
    c.defaultState = "Ride";
    return c;
}

// Builds the Bike/Rider/Head tree that the track paths refer to. The application is a member, so
// it exists before the constructor body loads the scene; the pointers are plain and nothing here
// deletes through them.
class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        SceneManager::Register("Main", "Scenes/Main", [](Scene&) {});
        SceneManager::LoadScene("Main");
        bike = &GameObject::Create("Bike");
        rider = &bike->CreateChild("Rider");
        head = &rider->CreateChild("Head");
        // The rider's position clips write x, y and z together, so this 7 does not show up in the
        // expected positions.
        rider->transform().SetLocalPosition({0, 0, 7});  // rest pose of a property some states leave alone
        animator = &bike->AddComponent<Animator>();
        animator->SetController(std::make_shared<AnimatorController>(RiderController()));
    }
    Vec3 RiderAt() const { return rider->transform().localPosition(); }

    Application app;
    GameObject* bike;
    GameObject* rider;
    GameObject* head;
    Animator* animator;
};

// Compares by component with a small tolerance, because blended floats seldom come out exact.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(AnimatorTest, StartsInTheDefaultState) {
    EXPECT_EQ(animator->currentStateName(), "Ride");
    EXPECT_TRUE(animator->HasState("Jump"));
    EXPECT_FALSE(animator->HasState("Crash"));
    EXPECT_FALSE(animator->isInTransition());
}

// Between two thresholds the weights follow the distance: -0.25 lies a quarter of the way from 0
// to -1, so x = 0.25 * -1 + 0.75 * 0 = -0.25.
TEST_F(AnimatorTest, BlendTreeWeighsTheTwoNeighboursOfTheParameter) {
    const std::pair<float, float> table[] = {
        {-3.0f, -1.0f},  // below the first threshold the first clip holds
        {-1.0f, -1.0f}, {-0.25f, -0.25f}, {0.0f, 0.0f},
        {0.5f, 0.5f},   {1.0f, 1.0f},     {9.0f, 1.0f},  // above the last the last clip holds
    };
    for (const auto& [blend, lean] : table) {
        animator->SetFloat("RiderBlend", blend);
        // A step of 0 applies the new parameter to the pose without moving time on.
        animator->Update(0.0f);
        EXPECT_NEAR(RiderAt().x, lean, 1e-5f) << "RiderBlend " << blend;
        // Only the blend is limited to the outer clips; the parameter itself keeps the value it
        // was given, such as 9.
        EXPECT_FLOAT_EQ(animator->GetFloat("RiderBlend"), blend);
    }
}

TEST_F(AnimatorTest, ATriggerCrossfadesLinearlyAndIsConsumed) {
    animator->SetTrigger("NosBlend");
    EXPECT_TRUE(animator->GetTrigger("NosBlend"));
    // The same Update takes the trigger and advances the crossfade: 0.05 of 0.2 is a quarter, so y
    // = 0.25 * 2 = 0.5 and the head's scale is 1 + 0.25 * (2 - 1) = 1.25.
    animator->Update(0.05f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateName(), "Nos");
    EXPECT_FALSE(animator->GetTrigger("NosBlend")) << "the transition consumed it";
    ExpectNear(RiderAt(), {0, 0.5f, 0});  // a quarter of the way
    EXPECT_NEAR(head->transform().localScale().x, 1.25f, 1e-5f) << "the head blends from its rest scale";

    // Now 0.15 of 0.2 has passed, three quarters, so y = 1.5.
    animator->Update(0.1f);
    ExpectNear(RiderAt(), {0, 1.5f, 0});
    // This step brings the sum to 0.2, the full length, and Nos becomes the current state.
    animator->Update(0.05f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "Nos");
    ExpectNear(RiderAt(), {0, 2, 0});

    animator->SetTrigger("RideBlend");
    // A step as long as the crossfade starts and finishes it in one Update.
    animator->Update(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Ride");
    EXPECT_EQ(head->transform().localScale(), Vec3(1)) << "a state that leaves a property alone puts it back";
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionTakesIt) {
    animator->SetTrigger("RideBlend");  // no transition from Ride uses it
    animator->Update(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Ride");
    EXPECT_TRUE(animator->GetTrigger("RideBlend"));
    animator->SetTrigger("NosBlend");
    // Half of the 0.2 crossfade, so the trigger set next arrives while the transition is still
    // running.
    animator->Update(0.1f);
    animator->SetTrigger("NosBlend");
    // Finishes the crossfade at 0.2. Had the second trigger restarted it, only half would be done
    // and Ride would still be current.
    animator->Update(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Nos") << "a transition in progress is neither restarted";
    EXPECT_TRUE(animator->GetTrigger("NosBlend")) << "nor does it take triggers meanwhile";
    animator->ResetTrigger("NosBlend");
    animator->Update(0.0f);
    // RideBlend has been pending since the start of the test; once Nos is current there is a
    // transition that uses it.
    EXPECT_EQ(animator->nextStateName(), "Ride");
    EXPECT_FALSE(animator->GetTrigger("RideBlend"));

    animator->SetTrigger("NosBlend");
    animator->ResetTrigger("NosBlend");
    // The step is long enough to finish the crossfade back to Ride. A trigger that was reset
    // before the Update leaves no trace, so Ride stays.
    animator->Update(1.0f);
    EXPECT_EQ(animator->currentStateName(), "Ride");
}

TEST_F(AnimatorTest, PlayJumpsToAStateFromItsStartAndTheEndLeadsOn) {
    animator->SetTrigger("NosBlend");
    // Stops halfway into the crossfade to Nos, so that Play has one to interrupt.
    animator->Update(0.1f);
    animator->Play("Jump");
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FALSE(animator->isInTransition()) << "Play cuts a crossfade short";
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
    // 0.125 of 0.5 is a quarter of the clip, so z = 0.25 * 4 = 1.
    animator->Update(0.125f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    ExpectNear(RiderAt(), {0, 0, 1});

    animator->Play("Jump");
    EXPECT_EQ(animator->normalizedTime(), 0.0f) << "playing the current state starts it again";
    animator->Update(0.25f);
    ExpectNear(RiderAt(), {0, 0, 2});
    // The two steps add up to the clip's 0.5. The exit transition has length 0, so Ride is current
    // in the same Update.
    animator->Update(0.25f);
    EXPECT_EQ(animator->currentStateName(), "Ride")
        << "a non-looping state leaves by its exit transition at its end";

    // The second argument is the layer and the third the normalized start time: starting at 0.5
    // puts z at 2 without any step.
    animator->Play("Jump", 0, 0.5f);
    animator->Update(0.0f);
    ExpectNear(RiderAt(), {0, 0, 2});
}

TEST_F(AnimatorTest, ANonLoopingStateWithoutExitHoldsItsLastPose) {
    AnimatorController c;
    // The path names no child, so these clips move the animator's own object, which is why the
    // bike's position is read below.
    c.states = {{"JumpFov", Clip("JumpFov", "", {0, 0, 0}, {0, 0, -3}, 0.5f, false)},
                {"LandingFov", Clip("LandingFov", "", {0, 0, -3}, {0, 0, 0}, 0.5f, false)}};
    animator->SetController(std::make_shared<AnimatorController>(c));
    EXPECT_EQ(animator->currentStateName(), "JumpFov") << "without a default the first state";
    // Four times the clip's length. With no transition to leave by, the normalized time stops at 1
    // and the last key, z = -3, holds.
    animator->Update(2.0f);
    EXPECT_EQ(animator->normalizedTime(), 1.0f);
    ExpectNear(bike->transform().localPosition(), {0, 0, -3});
    animator->Play("LandingFov");
    // Half of the clip from -3 to 0, hence -1.5.
    animator->Update(0.25f);
    ExpectNear(bike->transform().localPosition(), {0, 0, -1.5f});
}

TEST_F(AnimatorTest, SpeedsScaleTime) {
    AnimatorController c = RiderController();
    c.states[2].speed = 2;
    animator->SetController(std::make_shared<AnimatorController>(c));
    animator->speed = 0.5f;
    animator->Play("Jump");
    // The two speeds multiply: 0.125 * 2 * 0.5 is 0.125 of clip time, a quarter of 0.5. Leaving
    // out the animator's speed would give 0.5, and leaving out the state's would give 0.125.
    animator->Update(0.125f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, EulerAnglesAndScaleAreAnimatedToo) {
    AnimatorController c;
    c.states = {
        {"Tilt", Clip("Tilt", "Rider", {0, 0, 0}, {0, 90, 0}, 1, false, AnimatedProperty::LocalEulerAngles)},
        {"Grow", Clip("Grow", "Rider/Head", Vec3(1), Vec3(3), 1, false, AnimatedProperty::LocalScale)}};
    animator->SetController(std::make_shared<AnimatorController>(c));
    animator->Update(0.5f);
    const Quat expected = Quaternion::Euler(0, 45, 0);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(rider->transform().localRotation(), expected)), 1.0f, 1e-5f);
    animator->Play("Grow");
    animator->Update(0.5f);
    ExpectNear(head->transform().localScale(), Vec3(2));
}

TEST_F(AnimatorTest, TracksWithoutTargetAreSkippedAndADestroyedTargetIsToo) {
    AnimatorController c = RiderController();
    auto ghost = std::make_shared<AnimationClip>(*Hold("Boost", "Rider", {0, 2, 0}));
    // The track without a target goes in front of the rider's, so the test also shows that the
    // tracks after a skipped one are still applied.
    ghost->tracks.insert(ghost->tracks.begin(),
                         {"Ghost/Nowhere", AnimatedProperty::LocalPosition, {{0, Vec3(5)}}});
    c.states[1].clip = ghost;
    animator->SetController(std::make_shared<AnimatorController>(c));
    animator->Play("Nos");
    animator->Update(0.1f);
    ExpectNear(RiderAt(), {0, 2, 0});

    Object::DestroyImmediate(head);
    animator->Play("Ride");
    animator->Update(0.1f);
    ExpectNear(RiderAt(), {0, 0, 0});
    // The Ride clips still have a track for the rider, so the next Update meets a target that is
    // gone.
    Object::DestroyImmediate(rider);
    EXPECT_NO_THROW(animator->Update(0.1f));
}

// A warning is given once per name, not per call: "Lean" is set twice and read once, yet is
// counted once. "Jump" is a state but no trigger, so it is unknown here.
TEST_F(AnimatorTest, UnknownNamesWarnOnceNamingTheObjectAndChangeNothing) {
    LogCapture log;
    animator->SetFloat("RiderBlend", 0.5f);
    animator->SetFloat("Lean", 1.0f);
    animator->SetFloat("Lean", 2.0f);
    animator->SetTrigger("Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump"));
    EXPECT_EQ(animator->GetFloat("Lean"), 0.0f);
    animator->Play("Crash");
    animator->Play("Crash");
    // The state exists but the layer does not, so the call changes nothing and Ride stays current.
    animator->Play("Nos", 2);
    EXPECT_EQ(log.Count("Animator on 'Bike': no parameter 'Lean'"), 1u);
    EXPECT_EQ(log.Count("Animator on 'Bike': no parameter 'Jump'"), 1u);
    EXPECT_EQ(log.Count("Animator on 'Bike': no state 'Crash'"), 1u);
    EXPECT_EQ(log.Count("Animator on 'Bike': no layer '2'"), 1u);
    // The four counted above are all there are, so the valid SetFloat logged nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_EQ(animator->currentStateName(), "Ride");
    EXPECT_EQ(animator->GetFloat("RiderBlend"), 0.5f);
}

// An animator that was never given a controller has an empty state name, and its Update must get
// by without one.
TEST_F(AnimatorTest, WithoutAControllerCallsOnlyWarn) {
    auto& bare = GameObject::Create("Camera").AddComponent<Animator>();
    LogCapture log;
    bare.Play("JumpFov");
    bare.SetTrigger("NosBlend");
    bare.Update(0.1f);
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_TRUE(log.Contains("Animator on 'Camera': no state 'JumpFov'"));
    EXPECT_TRUE(log.Contains("Animator on 'Camera': no parameter 'NosBlend'"));
}

// Controllers that cannot be played are refused whole, and the animator keeps the one it had.
struct BadController {
    const char* name;
    // Changes one thing in an otherwise valid RiderController, so the refusal can come only from
    // that change.
    std::function<void(AnimatorController&)> spoil;
};

class AnimatorControllerChecks : public AnimatorTest, public testing::WithParamInterface<BadController> {};

TEST_P(AnimatorControllerChecks, AreRefusedWithArgumentError) {
    AnimatorController c = RiderController();
    GetParam().spoil(c);
    EXPECT_THROW(animator->SetController(std::make_shared<AnimatorController>(c)), ArgumentError);
    EXPECT_EQ(animator->currentStateName(), "Ride");
    // Shows that the old controller still works and not just that its state name survived: 0.3 is
    // more than the 0.2 crossfade, so Nos is reached.
    animator->SetTrigger("NosBlend");
    animator->Update(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Nos");
}

// The threshold row raises the first threshold from -1 to 5, above the next one at 0. The last row
// adds a trigger with the name of a float parameter, so names must be unique across both kinds.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorControllerChecks,
    testing::Values(
        BadController{"NoStates", [](AnimatorController& c) { c.states.clear(); }},
        BadController{"DuplicateState", [](AnimatorController& c) { c.states[1].name = "Ride"; }},
        BadController{"UnknownDefault", [](AnimatorController& c) { c.defaultState = "Idle"; }},
        BadController{"UnknownTarget", [](AnimatorController& c) { c.transitions[0].to = "Boost"; }},
        BadController{"UnknownSource", [](AnimatorController& c) { c.transitions[0].from = "Idle"; }},
        BadController{"UnknownTrigger", [](AnimatorController& c) { c.transitions[0].trigger = "Go"; }},
        BadController{"AnyStateWithoutTrigger",
                      [](AnimatorController& c) {
                          // With neither a source state nor a trigger, nothing would say when to
                          // take this transition.
                          c.transitions.push_back({"", "Ride", "", 0});
                      }},
        BadController{"BlendByATrigger",
                      [](AnimatorController& c) { c.states[0].blend->parameter = "NosBlend"; }},
        BadController{"ThresholdsOutOfOrder",
                      [](AnimatorController& c) { c.states[0].blend->children[0].first = 5; }},
        BadController{"StateWithoutClip", [](AnimatorController& c) { c.states[1].clip = nullptr; }},
        BadController{"SameNameTwice",
                      [](AnimatorController& c) { c.triggerParameters.push_back("RiderBlend"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, TheFrameLoopAdvancesEnabledAnimatorsByScaledTime) {
    animator->Play("Jump");
    app.RunFrames(6);  // 0.1 s
    // 0.1 of a clip 0.5 long is 0.2.
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5f);
    Time::SetTimeScale(0.5f);
    // Six frames at half speed add 0.05, which is another 0.1 of the clip.
    app.RunFrames(6);
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-5f);
    animator->SetEnabled(false);
    app.RunFrames(6);
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-5f);
    // The object is switched off before the animator is enabled again, so the last check depends
    // on the object alone.
    bike->SetActive(false);
    animator->SetEnabled(true);
    app.RunFrames(6);
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-5f) << "an inactive object is not animated";
}

TEST_F(AnimatorTest, ATriggerSetInUpdateShowsInThatFramesPose) {
    struct Rider : Behaviour {
        Animator* target = nullptr;
        void Update() override {
            if (Time::frameCount() == 2) target->SetTrigger("NosBlend");
        }
    };
    // Added after the animator, so its Update runs later in the frame.
    GameObject::Create("controller").AddComponent<Rider>().target = animator;
    app.RunFrame();
    app.RunFrame();
    // The component runs after the animator in the frame that sets the trigger, so the pose can
    // show it only if animators are applied after the Update calls. Applied in the animator's own
    // turn, y would still be 0.
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_GT(RiderAt().y, 0.0f);
}

// The controller is set while the bike has no children, and the head gets its scale of 3 later
// still. Targets and rest poses therefore cannot be settled for good in SetController.
TEST(AnimatorInABuilder, BindsTheChildrenAndPosesTheBuilderMadeAfterTheController) {
    Application app;
    SceneManager::Register("Level", "Scenes/Level", [](Scene& scene) {
        GameObject& bike = scene.CreateGameObject("Bike");
        bike.AddComponent<Animator>().SetController(std::make_shared<AnimatorController>(RiderController()));
        GameObject& rider = bike.CreateChild("Rider");
        rider.CreateChild("Head").transform().SetLocalScale(Vec3(3));
    });
    SceneManager::LoadScene("Level");
    GameObject& bike = SceneManager::GetActiveScene()->GetRoot(0);
    auto& animator = *bike.GetComponent<Animator>();
    animator.SetFloat("RiderBlend", 1);
    // A blend of 1 is the threshold of LeanRight, so that clip alone sets the rider's position.
    animator.Update(0);
    EXPECT_EQ(bike.FindChild("Rider")->transform().localPosition(), Vec3(1, 0, 0));
    Transform& head = bike.FindChild("Rider/Head")->transform();
    animator.Play("Nos");
    animator.Update(0);
    EXPECT_EQ(head.localScale(), Vec3(2));
    animator.Play("Ride");
    animator.Update(0);
    EXPECT_EQ(head.localScale(), Vec3(3)) << "back to the rest pose as built";
}

}  // namespace
}  // namespace engine
