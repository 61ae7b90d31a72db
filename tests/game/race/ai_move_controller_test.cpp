// An opponent's driver on a straight test track: its speed model, the turn toward the spline, the two
// sideways pushes, and the helper object it makes for itself.
#include "game/race/ai_move_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/spline/path_generator.h"
#include "engine/spline/spline_computer.h"
#include "game/content/car_models.h"
#include "game/content/level_file.h"
#include "game/content/level_physics.h"
#include "game/core/game_classes_references.h"
#include "game/core/level_initializable_check.h"
#include "game/core/main_manager.h"
#include "game/events/event_manager.h"
#include "game/events/event_runner.h"
#include "game/race/ai_component_info.h"
#include "game/race/ai_controller.h"
#include "game/race/ai_difficulty_settings.h"
#include "game/race/ai_drive_data.h"
#include "game/race/character_animators_controller.h"
#include "game/race/driver_info.h"
#include "game/race/enemy_ai_system.h"
#include "support/game_world.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using Vorn::Managers::MainManager;

// A manager scene with the registry and a level scene with a straight track along +Z, a flat road and the
// opponents' system; opponents are added to it one by one.
class AIRig {
public:
    using TrackBuilder = std::function<void(GameObject& root, engine::SplineComputer& track)>;

    // The track builder has to be in its member before the body runs, because loading the level
    // scene at the end calls it through BuildLevel.
    explicit AIRig(TrackBuilder buildTrack = StraightTrack) : buildTrack(std::move(buildTrack)) {
        // Opponents take their record when they are initialised, so a test may replace these
        // values until then, even after adding its cars.
        settings.EnemyStartSpeedDatas = {{20.0f, 2.0f}};
        settings.SpeedChangeDatas = {{0.5f}};
        engine::SceneManager::Register("RigManagers", "", [this](engine::Scene& scene) {
            registry = &scene.CreateGameObject("registry").AddComponent<MainManager>(false);
        });
        engine::SceneManager::Register("RigLevel", "", [this](engine::Scene& scene) { BuildLevel(scene); });
        managers = engine::SceneManager::LoadScene("RigManagers", engine::LoadSceneMode::Single);
        // The event manager is in place before the level is loaded, so opponents can add their
        // listeners when they are initialised.
        registry->eventManager = std::make_unique<Vorn::Managers::Events::EventManager>();
        registry->eventManager->Initialize();
        // Loaded additively, so the manager scene stays loaded and remains the active one; the
        // test of the follow object depends on that.
        level = engine::SceneManager::LoadScene("RigLevel", engine::LoadSceneMode::Additive);
    }

    // Puts together a complete opponent under the opponents' system but does not initialise it. A
    // test either runs the level's pass through Initialize or calls the controller's own, which
    // lets it change settings or seed the random numbers first.
    AIMoveController& AddOpponent(Vec3 position, Quat rotation = engine::Quaternion::identity()) {
        GameObject& car = system->gameObject().CreateChild("Opponent" + std::to_string(++opponents));
        car.transform().SetPositionAndRotation(position, rotation);
        auto& capsule = car.AddComponent<engine::CapsuleCollider>();
        // Direction 2 lays the capsule along Z. With its centre at 0.6, the same as its radius,
        // its underside is level with the car's origin and rests on the road.
        capsule.SetDirection(2);
        capsule.SetRadius(0.6f);
        capsule.SetHeight(3.0f);
        capsule.SetCenter(Vec3(0.0f, 0.6f, 0.0f));
        auto& body = car.AddComponent<engine::Rigidbody>();
        body.SetMass(1.0f);
        body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);  // only the driver turns it
        car.AddComponent<AIController>();
        game::content::CarModel model = game::content::BuildCar(car, game::content::CarLook::Opponent());
        auto& animators = car.AddComponent<CharacterAnimatorsController>();
        animators.characterAnimator = model.riderAnimator;
        animators.parentAnimator = model.parentAnimator;
        auto& controller = car.AddComponent<AIMoveController>();
        // Collects the parts the controller works with. The drive data pointer is taken at this
        // moment, so changing driveData later affects only cars added afterwards, while changing
        // the object it points to reaches all that share it.
        auto& parts = car.AddComponent<AIComponentInfo>();
        parts.AIDriveData = driveData;
        parts.CharacterAnimatorsController = &animators;
        parts.CharacterRigidbody = &body;
        parts.AIMoveController = &controller;
        parts.AITransform = &car.transform();
        car.AddComponent<DriverInfo>().Character = Characters::Enemy;
        return controller;
    }

    // The level's initialisation pass, as the game manager runs it at load.
    void Initialize() { level->GetRoot(0).GetComponent<LevelInitializableCheck>()->LevelInitialized(); }

    static engine::Rigidbody& Body(AIMoveController& c) { return *c.GetComponent<engine::Rigidbody>(); }

    // Declared first, so it exists before the scenes and their references and is destroyed after
    // them.
    testing_support::GameWorld world;
    AIDifficultySettings settings;
    AIDriveData drive;
    AIDriveData* driveData = &drive;  // what the opponents added from now on drive with
    LevelInfo* levelInfo = nullptr;
    MainManager* registry = nullptr;
    engine::Ref<engine::Scene> managers;
    engine::Ref<engine::Scene> level;
    EnemyAISystem* system = nullptr;
    engine::SplineComputer* track = nullptr;
    int opponents = 0;

private:
    // Four points on a line make a track 600 long whose heading is the identity rotation, so a
    // test's yaw is exactly its angle off the spline.
    static void StraightTrack(GameObject& root, engine::SplineComputer& track) {
        track.SetPoints({{Vec3(0, 0, 0)}, {Vec3(0, 0, 200)}, {Vec3(0, 0, 400)}, {Vec3(0, 0, 600)}});
        GameObject& road = root.CreateChild("Road");
        // The box is 1 high and centred at -0.5, so its top is at height 0 with the spline. It
        // runs from z -50 to 650, beyond both ends of the track.
        road.transform().SetPosition(Vec3(0, -0.5f, 300));
        road.AddComponent<engine::BoxCollider>().SetSize(Vec3(40, 1, 700));
    }

    void BuildLevel(engine::Scene& scene) {
        GameObject& root = scene.CreateGameObject("Level");
        root.AddComponent<LevelInitializableCheck>();
        auto& references = root.CreateChild("GameClassesReferences").AddComponent<GameClassesReferences>();
        levelInfo = &root.CreateChild("LevelInfo").AddComponent<LevelInfo>();
        levelInfo->AIDifficultySettings = &settings;
        track = &root.CreateChild("TrackSpline").AddComponent<engine::SplineComputer>();
        buildTrack(root, *track);
        system = &root.CreateChild("EnemyAISystem").AddComponent<EnemyAISystem>();
        references.EnemyAISystem = system;
    }

    // Kept as a member because the level is built from a registered callback, not directly in the
    // constructor's argument list.
    TrackBuilder buildTrack;
};

class AIMoveControllerTest : public ::testing::Test {
protected:
    AIRig rig;
};

TEST_F(AIMoveControllerTest, InitializeTakesTheNextSpeedRecordAndDrawsItsFactorsInRange) {
    // Fewer records than opponents, so that the field runs past the end of the list.
    rig.settings.EnemyStartSpeedDatas = {{30, 1}, {31, 2}, {32, 3}};
    std::vector<AIMoveController*> field;
    for (int i = 0; i < 5; ++i) field.push_back(&rig.AddOpponent(Vec3(float(i) * 3.0f, 0, 10)));
    rig.Initialize();
    std::vector<float> speeds;
    for (AIMoveController* c : field) {
        speeds.push_back(c->EnemyStartDatas.MaxSpeed);
        EXPECT_TRUE(c->IsInitialized());
        EXPECT_FALSE(c->IsGameActive());
        EXPECT_THAT(c->RandomizeBlendSpeedMultiplier(),
                    ::testing::AllOf(::testing::Ge(0.75f), ::testing::Le(1.25f)));
        EXPECT_THAT(c->RandomizeLeftRightFixSpeed(),
                    ::testing::AllOf(::testing::Ge(0.85f), ::testing::Le(1.15f)));
    }
    EXPECT_THAT(speeds, ::testing::ElementsAre(30, 31, 32, 32, 32))
        << "the fourth and fifth take the last record";
    // Neighbours in the field draw their own factors, so cars with the same record still do not
    // behave alike.
    EXPECT_NE(field[0]->RandomizeBlendSpeedMultiplier(), field[1]->RandomizeBlendSpeedMultiplier());
}

TEST_F(AIMoveControllerTest, TheRandomFactorsFollowTheRunsSeed) {
    // Run while there are no opponents, so the pass draws nothing for them and each one's
    // Initialize can be called by hand right after seeding.
    rig.Initialize();
    AIMoveController& a = rig.AddOpponent(Vec3(0, 0, 10));
    engine::Random::InitState(77);
    a.Initialize();
    AIMoveController& b = rig.AddOpponent(Vec3(3, 0, 10));
    // Seeded again after the second car is built, so anything drawn while building it cannot shift
    // its factors.
    engine::Random::InitState(77);
    b.Initialize();
    EXPECT_EQ(a.RandomizeBlendSpeedMultiplier(), b.RandomizeBlendSpeedMultiplier());
    EXPECT_EQ(a.RandomizeLeftRightFixSpeed(), b.RandomizeLeftRightFixSpeed());
}

TEST_F(AIMoveControllerTest, TheFollowObjectIsMadeBesideTheOpponentsAndGoesWithTheLevel) {
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 10));
    rig.Initialize();
    // This reference turns empty when the object is destroyed, which is how the end of the test
    // sees that it went with the level.
    engine::Ref<GameObject> follow = c.TargetObject();
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->name(), "EnemyFollowObject");
    EXPECT_EQ(follow->scene(), rig.level.Get());
    EXPECT_EQ(follow->parent(), &rig.system->gameObject());
    // An object created without naming a scene or parent would be expected in the active scene, so
    // the test first makes sure that this is a different one from the level.
    ASSERT_EQ(engine::SceneManager::GetActiveScene(), rig.managers) << "the active scene is not the level's";
    EXPECT_EQ(rig.managers->rootCount(), 1u) << "nothing joined the manager scene";

    engine::SceneManager::UnloadScene(rig.level);
    // The unload is given a frame to finish before the reference is checked.
    rig.world.app.RunFrames(1);
    EXPECT_FALSE(follow);
}

TEST_F(AIMoveControllerTest, AnOpponentWithoutAParentMakesItsFollowObjectAtItsOwnScenesRoot) {
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 10));
    c.gameObject().SetParent(nullptr);
    rig.Initialize();  // the opponent is outside the level's tree now: it starts by itself
    // Counted after the opponent itself has become a root, so the one extra root at the end is the
    // follow object.
    const size_t roots = rig.level->rootCount();
    c.Initialize();
    ASSERT_TRUE(c.TargetObject());
    EXPECT_EQ(c.TargetObject()->scene(), rig.level.Get());
    EXPECT_EQ(c.TargetObject()->parent(), nullptr);
    EXPECT_EQ(rig.level->rootCount(), roots + 1);
}

TEST_F(AIMoveControllerTest, BeforeTheStartItIsRankedAndTurnedButDoesNotDrive) {
    AIMoveController& c = rig.AddOpponent(Vec3(2, 0, 100), engine::Quaternion::Euler(0, 30, 0));
    rig.Initialize();
    rig.world.RunSeconds(1.0);
    const DriverInfo& info = *c.GetComponent<DriverInfo>();
    ASSERT_TRUE(info.SplineInfos);
    // The car stands at z 100 on a track 600 long, so its percent is one sixth, about 0.167.
    EXPECT_NEAR(info.SplineInfos->percent, 100.0 / 600.0, 1e-3);
    EXPECT_LT(engine::Quaternion::Angle(AIRig::Body(c).rotation(), engine::Quaternion::identity()),
              30.0f * 0.5f)
        << "turned toward the spline's heading";
    EXPECT_EQ(c.TargetSpeed(), 0.0f);
    // A small allowance rather than zero, since the body is under physics while it settles on the
    // road.
    EXPECT_LT(std::abs(AIRig::Body(c).velocity().z), 0.05f);
}

TEST_F(AIMoveControllerTest, LevelStartStartsTheDriveAndPuffsTheSmokeForTwoSeconds) {
    // With the speed model's factor of acceleration x step x 0.01, a rate of 100 closes most of
    // the gap in two seconds. At the rig's default of 2 the target would only be near 0.8 by then,
    // too slow for the last check.
    rig.settings.EnemyStartSpeedDatas = {{20.0f, 100.0f}};
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 10));
    auto& smoke = c.gameObject().CreateChild("Smoke").AddComponent<engine::ParticleSystem>();
    // Otherwise the smoke could be playing from the moment it was made, and the check after the
    // start would prove nothing.
    smoke.main.playOnAwake = false;
    c.SmokeFx = &smoke;
    rig.Initialize();
    Vorn::Managers::Events::EventRunner::LevelStart();
    EXPECT_TRUE(c.IsGameActive());
    EXPECT_TRUE(smoke.isPlaying());
    // 1.9 and then 0.2 more seconds stop just before and just after the two second mark.
    rig.world.RunSeconds(1.9);
    EXPECT_TRUE(smoke.isPlaying());
    rig.world.RunSeconds(0.2);
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_GT(AIRig::Body(c).velocity().z, 1.0f) << "driving forward";
}

TEST_F(AIMoveControllerTest, TheStartListenerGoesAtTheLevelsEnd) {
    rig.AddOpponent(Vec3(0, 0, 10));
    rig.Initialize();
    const size_t before = rig.registry->EventManager().Listeners(EventTypes::LevelStart)->size();
    rig.registry->EventManager().AutoUnregister(nullptr);
    // Compared with the earlier count, so listeners other than the opponent's that stay registered
    // do not matter.
    EXPECT_EQ(rig.registry->EventManager().Listeners(EventTypes::LevelStart)->size(), before - 1);
}

// The speed model, stepped by hand at a chosen step length.
struct SpeedCase {
    // The first four values feed the goal and the rate: the goal is maxSpeed plus appendMaxSpeed,
    // the rate acceleration plus appendAcceleration. The speed starts at 0, and expected is its
    // value after the given number of steps.
    float maxSpeed, acceleration, appendMaxSpeed, appendAcceleration, step;
    int steps;
    float expected;
    const char* what;
};

class AISpeedTest : public ::testing::TestWithParam<SpeedCase> {
protected:
    AIRig rig;
};

TEST_P(AISpeedTest, TheTargetSpeedClosesOnTheTopSpeedAtTheAccelerationRate) {
    const SpeedCase& p = GetParam();
    rig.settings.EnemyStartSpeedDatas = {{p.maxSpeed, p.acceleration}};
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 10));
    rig.Initialize();
    // Activates the driver directly instead of through the start event. No frames run in this
    // test, so the target speed moves only by the steps called below.
    c.GameActive();
    c.SetAppendMaxSpeedAndAcceleration(p.appendMaxSpeed, p.appendAcceleration);
    for (int i = 0; i < p.steps; ++i) c.Step(p.step);
    // The tolerance grows with the expected value, as the first case expects only 0.008 and the
    // others 10 to 20.
    EXPECT_NEAR(c.TargetSpeed(), p.expected, std::abs(p.expected) * 1e-4f + 1e-6f) << p.what;
}

// Each step closes a part of the gap equal to rate x step x 0.01, held to at most 1. For 1000 at
// 0.05 s that is 0.5, so 0 goes to 10 of 20; at 0.1 s it is 1 and the goal is reached in one step;
// at 0.25 s it would be 2.5, and the limit prevents an overshoot.
INSTANTIATE_TEST_SUITE_P(
    Cases, AISpeedTest,
    ::testing::Values(SpeedCase{20, 2, 0, 0, 0.02f, 1, 20 * 0.0004f, "0.04 % of the gap per step"},
                      SpeedCase{20, 1000, 0, 0, 0.1f, 1, 20, "factor clamped to 1 at 0.1 s"},
                      SpeedCase{20, 1000, 0, 0, 0.25f, 1, 20, "and above, never past the goal"},
                      SpeedCase{20, 1000, 0, 0, 0.05f, 1, 10, "half the gap below the clamp"},
                      SpeedCase{20, 1000, -5, 0, 0.1f, 3, 15, "a balancing change of -5 slows it to 15"},
                      SpeedCase{20, 2, 0, 998, 0.1f, 1, 20, "the appended acceleration joins the rate"}));

TEST_F(AIMoveControllerTest, ABaseOf20WithMinus5ApproachesFifteenOnTheRoad) {
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 10));
    // A rate of 200 closes the gap by about 2 per second, so after 6 seconds what is left of 15 is
    // roughly 15 x e^-12, far below the tolerance of 0.01.
    rig.settings.EnemyStartSpeedDatas = {{20.0f, 200.0f}};
    rig.Initialize();
    // Set after Initialize and before the start, so the goal is 15 from the first driven step.
    c.AppendMaxSpeed = -5.0f;
    Vorn::Managers::Events::EventRunner::LevelStart();
    rig.world.RunSeconds(6.0);
    EXPECT_NEAR(c.TargetSpeed(), 15.0f, 0.01f);
    // The road's friction holds the car a little below its goal.
    EXPECT_NEAR(AIRig::Body(c).velocity().z, 15.0f, 2.0f);
    EXPECT_LT(AIRig::Body(c).velocity().z, 15.0f);
}

TEST_F(AIMoveControllerTest, ThePullActsOnlyBeyondTheFixDistance) {
    // Off the centre line both sideways and in height, so that the distance is not a round number
    // along one axis.
    AIMoveController& c = rig.AddOpponent(Vec3(1.7f, 1.1f, 100));
    rig.Initialize();
    c.GameActive();
    // The first step is only there to give the driver a spline result to measure from. No frames
    // run, so the body stays where it is and the distance is the same in the following steps.
    c.Step(0.01f);
    // The distance as the driver measures it, so that the boundary is exact.
    const float d = glm::length(c.Result().position - AIRig::Body(c).position());
    rig.drive.LeftRightFixDistance = d;
    c.Step(0.01f);
    EXPECT_EQ(c.LeftRightFixSpeed(), Vec3(0.0f)) << "exactly at the fix distance";

    // The nearest smaller float: the same distance is now beyond the limit by the least possible
    // amount, and the pull must appear at full strength.
    rig.drive.LeftRightFixDistance = std::nextafter(d, 0.0f);
    c.Step(0.01f);
    const Vec3 pull = c.LeftRightFixSpeed();
    const Vec3 toCentre = glm::normalize(c.Result().position - AIRig::Body(c).position());
    // The strength does not grow with the distance: it is 30 times the car's own factor, so
    // between 25.5 and 34.5.
    EXPECT_NEAR(glm::length(pull), 3.0f * c.RandomizeLeftRightFixSpeed() * 0.01f * 1000.0f, 1e-3f);
    // The dot product of two unit vectors is 1 only when they point the same way, so the pull has
    // no noticeable part across the line to the spline.
    EXPECT_GT(glm::dot(glm::normalize(pull), toCentre), 0.9999f);
}

TEST_F(AIMoveControllerTest, AnOpponentAboveTheSplineIsPulledDownToo) {
    AIMoveController& c = rig.AddOpponent(Vec3(0, 5, 100));
    rig.Initialize();
    c.GameActive();
    c.Step(0.02f);
    const Vec3 pull = c.LeftRightFixSpeed();
    EXPECT_LT(pull.y, -1.0f) << "the pull has a vertical part";
    // The car is straight above the centre line, so nothing is left to pull sideways.
    EXPECT_NEAR(pull.x, 0.0f, 1e-3f);
    // The pull is an acceleration per second of game time: the same at this step as at the game's own.
    EXPECT_NEAR(glm::length(pull), 3.0f * c.RandomizeLeftRightFixSpeed() * 0.01f * 1000.0f, 1e-2f);
}

// Headings off the spline by a yaw, and what the remaining turn and the rider tilt make of them.
TEST_F(AIMoveControllerTest, AHeadingLeftOfTheSplineTiltsTheRiderAndPushesTheCarRight) {
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 100), engine::Quaternion::Euler(0, -10, 0));
    // With the turn switched off, the 10 degrees between car and spline are still there when the
    // step measures them.
    rig.drive.AngularVelocityLerpSpeed = 0.0f;  // keep the heading where it is
    rig.Initialize();
    c.GameActive();
    c.Step(0.02f);
    EXPECT_NEAR(c.Angle(), 10.0f, 0.05f);
    // An axis along +Y with a positive angle is a turn to the right, back to the spline's heading.
    EXPECT_NEAR(glm::normalize(c.Axis()).y, 1.0f, 1e-4f);
    // tilt target 10 / 5 x 1 x 1.25 = 2.5, reached at clamp(0.02 x 2) per step
    EXPECT_NEAR(c.BlendAnimValue(), 2.5f * 0.04f, 1e-3f);
    // The car's own right rather than the world's, as the car is yawed by 10 degrees.
    const Vec3 right = AIRig::Body(c).rotation() * Vec3(1, 0, 0);
    EXPECT_GT(glm::dot(c.BlendLeftRightSpeed(), right), 0.0f);
    // strength 2 as a push per second of game time, whatever the step
    EXPECT_NEAR(glm::length(c.BlendLeftRightSpeed()),
                c.BlendAnimValue() * 1000.0f * 2.0f * 0.01f * c.RandomizeBlendSpeedMultiplier(), 1e-3f);
    auto* capsule = c.GetComponent<engine::CapsuleCollider>();
    // The collider shifts sideways with the lean: a blend of 0.1 moves its centre by 0.06. Its
    // height is left alone, so the car keeps its place on the road.
    EXPECT_NEAR(capsule->center().x, c.BlendAnimValue() * 0.6f, 1e-6f);
    EXPECT_EQ(capsule->center().y, 0.6f);
}

TEST_F(AIMoveControllerTest, AfterMoreThanHalfATurnTheRemainingTurnIsStillTheShortOne) {
    // 350 degrees about up: the same heading as -10, written as the other sign of the quaternion.
    AIMoveController& c =
        rig.AddOpponent(Vec3(0, 0, 100), engine::Quaternion::AngleAxis(350.0f, Vec3(0, 1, 0)));
    rig.drive.AngularVelocityLerpSpeed = 0.0f;
    rig.Initialize();
    c.GameActive();
    c.Step(0.02f);
    EXPECT_NEAR(c.Angle(), 10.0f, 0.05f);
    EXPECT_GT(c.BlendAnimValue(), 0.0f);
    // The short turn of 10 degrees gives a blend near 0.1. Taken as 350 it would be 350 / 5 x 1.25
    // x 0.04 = 3.5, well outside this range.
    EXPECT_LT(c.BlendAnimValue(), 0.2f);
}

TEST_F(AIMoveControllerTest, TheRotationFollowsTheSplineAtTheLerpRate) {
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 100), engine::Quaternion::Euler(0, 40, 0));
    rig.Initialize();
    // Stepped without making the driver active: the turn toward the spline works before the start
    // as well.
    c.Step(0.1f);
    // One step of 0.1 s covers a tenth of the way, so of the 40 degrees about 36 are left.
    const Quat expected =
        engine::Quaternion::Lerp(engine::Quaternion::Euler(0, 40, 0), engine::Quaternion::identity(), 0.1f);
    EXPECT_LT(engine::Quaternion::Angle(AIRig::Body(c).rotation(), expected), 0.01f);
    // The follow object takes the spline's heading at once; only the body approaches it gradually.
    EXPECT_LT(
        engine::Quaternion::Angle(c.TargetObject()->transform().rotation(), engine::Quaternion::identity()),
        0.01f);
}

TEST_F(AIMoveControllerTest, TheVelocityHeadsAlongTheCarAndPressesItDown) {
    // A rate of 1000 makes the target speed jump to its full 20 in the single step of 0.1 s, which
    // leaves the velocity's own approach as the only part still under way.
    rig.settings.EnemyStartSpeedDatas = {{20.0f, 1000.0f}};
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 100), engine::Quaternion::Euler(0, 90, 0));
    rig.drive.AngularVelocityLerpSpeed = 0.0f;
    rig.Initialize();
    c.GameActive();
    // Starts from rest, so the velocity after the step is exactly the part of the goal that was
    // reached.
    AIRig::Body(c).SetVelocity(Vec3(0.0f));
    c.Step(0.1f);
    // goal (20, -3, 0) along the car's own heading (+X), half of it reached at clamp(0.1 x 5)
    EXPECT_NEAR(AIRig::Body(c).velocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(AIRig::Body(c).velocity().y, -1.5f, 1e-3f);
    // The track runs along +Z, so zero here shows that the velocity goes by the car's heading and
    // not by the spline's.
    EXPECT_NEAR(AIRig::Body(c).velocity().z, 0.0f, 1e-3f);
}

TEST_F(AIMoveControllerTest, MissingPartsFailWithANullReference) {
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 10));
    // Initialize gets by without the drive data; it is the step that needs it and throws.
    c.GetComponent<AIComponentInfo>()->AIDriveData = nullptr;
    rig.Initialize();
    EXPECT_THROW(c.Step(0.02f), engine::NullReferenceError);

    // The settings are needed earlier: without them Initialize itself throws, before any step.
    rig.levelInfo->AIDifficultySettings = nullptr;
    AIMoveController& other = rig.AddOpponent(Vec3(3, 0, 10));
    EXPECT_THROW(other.Initialize(), engine::NullReferenceError);
}

// An opponent put well off the centre line at racing speed is pulled back by the same distance in half a
// second whatever the physics step. Read on the physics clock between the frames that enclose the end.
float PulledInHalfASecond(float step) {
    // A rig of its own for each call, so runs with different steps share no scene or car.
    AIRig rig;
    engine::Time::SetFixedDeltaTime(step);
    rig.settings.EnemyStartSpeedDatas = {{40.0f, 1000.0f}};
    AIMoveController& c = rig.AddOpponent(Vec3(0, 0, 20));
    // The same seed each time, because the pull is scaled by a random factor and the distances
    // could not be compared if it differed.
    engine::Random::InitState(3);
    rig.Initialize();
    Vorn::Managers::Events::EventRunner::LevelStart();
    // Brings the car up to racing speed before it is moved aside.
    rig.world.RunSeconds(2.0);
    engine::Rigidbody& body = AIRig::Body(c);
    const float startX = 6.0f;
    // Only x changes, so the car keeps its height and its progress along the track, and the
    // distance pulled is simply the loss in x.
    body.SetPosition(Vec3(startX, body.position().y, body.position().z));
    const double start = engine::Time::fixedTime();
    float before = 0.0f;
    double beforeAt = 0.0;
    float after = 0.0f;
    double afterAt = 0.0;
    // Keeps the last reading before 0.5 s and the first one at or after it. A frame need not end
    // exactly on the half second, least of all with differing steps.
    while (afterAt < 0.5) {
        before = after;
        beforeAt = afterAt;
        rig.world.app.RunFrames(1);
        after = startX - body.position().x;
        afterAt = engine::Time::fixedTime() - start;
    }
    // Interpolates between the two readings: 2.0 at 0.49 s and 2.2 at 0.51 s give 2.1 at 0.5 s.
    // The divisor cannot be zero, because the loop ends only when the clock has moved past
    // beforeAt.
    return before + (after - before) * static_cast<float>((0.5 - beforeAt) / (afterAt - beforeAt));
}

TEST(AIStepLengthTest, ThePullBackTowardTheCentreCoversTheSameDistanceAtAnyStep) {
    const float own = PulledInHalfASecond(0.01f);
    // Without a real pull the comparison below would hold for cars that do not move sideways at
    // all.
    ASSERT_GT(own, 0.5f) << "pulled toward the centre line";
    // As for the player, a coarser step runs a little ahead of the continuous motion.
    for (float step : {0.02f, 0.005f}) {
        EXPECT_NEAR(PulledInHalfASecond(step), own, 0.1f * own) << "step " << step;
    }
}

// Opponents on the real levels' tracks with the designers' driving data: they follow the road from the
// start to the finish. Once with the level's own speed records, once with a field at full top speed.
struct TrackCase {
    // Points to a string literal from the case list, so the pointer stays valid for the whole run.
    const char* level;
    bool topSpeed;
};

class AIOnTrackTest : public ::testing::TestWithParam<TrackCase> {
protected:
    static const game::content::LevelFile& File() {
        return engine::Assets::Load<game::content::LevelFile>(std::string("levels/") + GetParam().level);
    }

    // Runs while the rig is being constructed, when the fixture's file member is not bound yet, so
    // it fetches the level through File() itself.
    static void LevelTrack(GameObject& root, engine::SplineComputer& track) {
        const game::content::LevelFile& file = File();
        // The level builder's points: a bank leans the normal about the direction of travel.
        std::vector<engine::SplineComputer::Point> points;
        const auto& given = file.spline.points;
        for (size_t i = 0; i < given.size(); ++i) {
            // The direction at a point goes from its previous to its next neighbour. The ends have
            // only one, so the index is held in range: the first point uses itself and the second,
            // the last uses the one before and itself.
            Vec3 along =
                given[std::min(i + 1, given.size() - 1)].position - given[i == 0 ? 0 : i - 1].position;
            // Flattened, so a slope in the road does not tip the axis that the bank turns about.
            along.y = 0.0f;
            engine::SplineComputer::Point point{given[i].position};
            if (given[i].bank != 0.0f) {
                // The minus sign sets the side: when travelling along +Z a positive bank leans the
                // normal toward +X, to the right.
                point.normal =
                    engine::Quaternion::AngleAxis(-given[i].bank, glm::normalize(along)) * Vec3(0, 1, 0);
            }
            points.push_back(point);
        }
        track.SetSampleRate(file.spline.sampleRate);
        track.SetClosed(file.spline.closed);
        track.SetPoints(points);
        GameObject& road = root.CreateChild("Road");
        auto& surface = road.AddComponent<engine::PathGenerator>();
        surface.SetSpline(&track);
        // The drivable surface is twice the level's road width, the same width that the allowed
        // distances below are fractions of.
        surface.SetWidth(file.roadWidth * 2.0f);
        surface.SetThickness(0.5f);
        game::content::AddRoadCollider(road, surface.mesh());
    }

    // The rig is declared before the file, so the whole level is built before file is set.
    AIOnTrackTest() : rig(LevelTrack), file(File()) {}

    AIRig rig;
    const game::content::LevelFile& file;
};

TEST_P(AIOnTrackTest, OpponentsFollowTheRoadToTheFinish) {
    rig.levelInfo->AIDifficultySettings = file.difficulty;
    if (GetParam().topSpeed) {
        // One record for each of the three opponents, which take them in the order they were
        // added.
        rig.settings.EnemyStartSpeedDatas = {{54, 40}, {52, 40}, {50, 40}};
        rig.levelInfo->AIDifficultySettings = &rig.settings;
    }
    // Has to come before the opponents are added, since they copy this pointer when they are
    // built.
    rig.driveData = &engine::Assets::Load<AIDriveData>("managers/AIDriveData");
    const engine::SplineSample start = rig.track->Evaluate(0.01);
    std::vector<AIMoveController*> field;
    for (float side : {-6.0f, 0.0f, 6.0f}) {
        // Three abreast across the track, placed along the spline's own right and facing its
        // heading, so a curved or banked start works too.
        field.push_back(&rig.AddOpponent(start.position + start.right * side, start.rotation()));
    }
    engine::Random::InitState(7);  // the field's random factors, as a seeded run draws them
    rig.Initialize();
    Vorn::Managers::Events::EventRunner::LevelStart();

    // How far from the centre line, from the moment they have closed in on it after the start.
    std::vector<float> farthest(field.size(), 0.0f);
    std::vector<double> lastPercent(field.size(), 0.0);
    for (int second = 0; second < 60; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            rig.world.app.RunFrames(1);
            // The first five seconds are left out, as two of the cars start 6 off the centre and
            // need time to close in.
            for (size_t i = 0; i < field.size() && second >= 5; ++i) {
                // Only the stretch up to the finish counts for the distance.
                if (field[i]->Result().percent > file.finishPercent) continue;  // the race is over there
                const Vec3 offset = AIRig::Body(*field[i]).position() - field[i]->Result().position;
                farthest[i] = std::max(farthest[i], glm::length(offset));
            }
        }
        for (size_t i = 0; i < field.size(); ++i) {
            const double percent = field[i]->GetComponent<DriverInfo>()->SplineInfos->percent;
            // Once a second each opponent must be further along than a second ago, so a car that
            // is stuck or driving back fails at the second it happens. The check ends when the
            // last reading was past the finish.
            if (lastPercent[i] < file.finishPercent) {
                EXPECT_GT(percent, lastPercent[i])
                    << GetParam().level << ": opponent " << i << " at " << second << " s";
            }
            lastPercent[i] = percent;
        }
    }
    // At their own pace the pull keeps them near the centre line; at top speed they swing out further
    // in the curves but stay well on the road.
    const float allowed = file.roadWidth * (GetParam().topSpeed ? 0.5f : 0.35f);
    const double length = rig.track->CalculateLength();
    for (size_t i = 0; i < field.size(); ++i) {
        EXPECT_LT(farthest[i], allowed) << GetParam().level << ": opponent " << i;
        // The percent runs from 0 to 1, so multiplied by the track's length it gives the distance
        // covered: 0.5 on a track of 2000 is 1000, enough to pass.
        EXPECT_GT(lastPercent[i] * length, 900.0)
            << GetParam().level << ": opponent " << i << " covered a long stretch";
    }
}

// Two cases for each of the eight levels, 16 in all, so a failure names both the track and the
// pace.
std::vector<TrackCase> TrackCases() {
    std::vector<TrackCase> cases;
    for (const char* level :
         {"Level01", "Level02", "Level03", "Level04", "Level05", "Level06", "Level07", "Level08"}) {
        cases.push_back({level, false});
        cases.push_back({level, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, AIOnTrackTest, ::testing::ValuesIn(TrackCases()),
                         [](const ::testing::TestParamInfo<TrackCase>& info) {
                             // GoogleTest needs a unique name of letters and digits for each case,
                             // and the level alone would occur twice; the suffix gives names such
                             // as Level01OwnPace and Level01TopSpeed.
                             return std::string(info.param.level) +
                                    (info.param.topSpeed ? "TopSpeed" : "OwnPace");
                         });

}  // namespace
