/*
 * Drives particle systems and checks the number, age, position, colour and size of their
 * particles. A test configures a system through a lambda, then advances it either directly with
 * Simulate, which takes seconds, or through the application's frame loop at 60 frames per second.
 * Expected counts come from rate times simulated time, and expected positions from speed times
 * age. The shape tests look at particles right after Emit, before any step, and the seed test
 * compares whole runs of separate applications.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "render_test_support.h"

namespace engine {
namespace {

// One step of the frame loop, so RunFrames(30) stands for half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Particles that go straight along the object's forward at 5 units per second, 10 per second, 1 s life.
void Straight(ParticleSystem& ps) {
    ps.shape.shape = ParticleShape::Point;
    ps.main.startSpeed = 5;
    ps.main.startLifetime = 1;
    ps.emission.rateOverTime = 10;
}

class ParticleSystemTest : public render_test::SceneTest {
protected:
    // The configuration must be in place before the system is first enabled, because playOnAwake
    // acts at that moment. Under an active parent the system can already be playing when this
    // returns.
    template <class F>
    ParticleSystem& MakeSystem(F&& configure, GameObject* parent = nullptr) {
        return Make<ParticleSystem>("fx", configure, parent);
    }
};

TEST_F(ParticleSystemTest, StopEndsEmissionButLiveParticlesAgeMoveAndDie) {
    ParticleSystem& ps = MakeSystem(Straight);
    ASSERT_TRUE(ps.isPlaying());
    // 0.5 s at 10 per second gives 5 particles.
    ps.Simulate(0.5f);
    ASSERT_EQ(ps.particleCount(), 5);

    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isStopped()) << "particles are still out";
    ps.Simulate(0.9f);
    ASSERT_EQ(ps.particleCount(), 5) << "no new particles, the old ones live on";
    // The five were born in a single Simulate call and had age 0 at its end, so they all share the
    // age 0.9 now. At 5 units per second they have come 4.5 units along z.
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(p.age, 0.9f, 1e-5f);
        EXPECT_NEAR(p.position.z, 4.5f, 1e-4f);
    }
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 0) << "a particle dies when its age reaches its lifetime";
    // Being stopped takes both: no longer playing, and no particle left.
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, DisabledEmissionKeepsSimulatingWhilePlaying) {
    ParticleSystem& ps = MakeSystem(Straight);
    ps.Simulate(0.3f);
    ps.emission.enabled = false;
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    // The three particles from the first 0.3 s reach age 0.5 here, and age 1.0, their lifetime, in
    // the next step.
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 3);
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.emission.enabled = true;
    // 0.2 s gives 2 particles: the second spent with emission off is not made up for.
    ps.Simulate(0.2f);
    EXPECT_EQ(ps.particleCount(), 2) << "switching emission back on resumes it";
}

TEST_F(ParticleSystemTest, SimulationSpeedScalesTheWholeSimulation) {
    // The sphere shape gives random positions and directions, so both systems also get the same
    // seed of their own. Only then can their particles be compared one by one.
    Random::InitState(3);
    ParticleSystem& normal = MakeSystem([](ParticleSystem& ps) {
        Straight(ps);
        ps.shape.shape = ParticleShape::Sphere;
        ps.main.gravityModifier = 1;
        ps.SetRandomSeed(11);
    });
    ParticleSystem& fast = MakeSystem([](ParticleSystem& ps) {
        Straight(ps);
        ps.shape.shape = ParticleShape::Sphere;
        ps.main.gravityModifier = 1;
        ps.main.simulationSpeed = 2;
        ps.SetRandomSeed(11);
    });
    // Each pass advances both systems by the same simulated time: 0.02 s at speed 1 and 0.01 s at
    // speed 2. After 30 passes both stand at 0.6 s.
    for (int i = 0; i < 30; ++i) {
        normal.Simulate(0.02f);
        fast.Simulate(0.01f);
    }
    ASSERT_EQ(fast.particleCount(), normal.particleCount());
    ASSERT_GT(normal.particleCount(), 0);
    for (int i = 0; i < normal.particleCount(); ++i) {
        EXPECT_NEAR(fast.particles()[i].age, normal.particles()[i].age, 1e-5f);
        EXPECT_NEAR(glm::distance(fast.particles()[i].position, normal.particles()[i].position), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(fast.time(), normal.time(), 1e-5f);

    fast.main.simulationSpeed = 0;
    const float age = fast.particles()[0].age;
    fast.Simulate(1.0f);
    EXPECT_EQ(fast.particles()[0].age, age) << "speed 0 stands the system still";
}

TEST_F(ParticleSystemTest, TheFrameLoopAdvancesByScaledTimeTimesSimulationSpeed) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        // No particle dies within the test, so the count equals the number emitted.
        s.main.startLifetime = 100;
        s.main.simulationSpeed = 2;
    });
    app.RunFrames(30);  // 0.5 s at 60 frames per second
    // 0.5 s at simulation speed 2 is 1 s of simulated time, which emits 10 particles.
    EXPECT_NEAR(ps.time(), 1.0f, 1e-4f);
    EXPECT_EQ(ps.particleCount(), 10);
    Time::SetTimeScale(0.5f);
    // 60 frames are 1 s; time scale 0.5 and speed 2 cancel out, so this adds 1 s and 10 more
    // particles.
    app.RunFrames(60);
    EXPECT_NEAR(ps.time(), 2.0f, 1e-4f);
    EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemEmitsForItsDurationThenStopsPlaying) {
    auto once = [](ParticleSystem& ps) {
        Straight(ps);
        ps.main.duration = 1;
        ps.main.loop = false;
        // Longer than the 2 s run, so the counts below are totals of what was emitted.
        ps.main.startLifetime = 10;
    };
    ParticleSystem& oneShot = MakeSystem(once);
    ParticleSystem& looping = MakeSystem([&](ParticleSystem& ps) {
        once(ps);
        ps.main.loop = true;
    });
    // 59 frames are just short of the duration of 1 s, so the system must still be playing.
    app.RunFrames(59);
    EXPECT_TRUE(oneShot.isPlaying());
    app.RunFrames(61);  // 2 s in all
    EXPECT_FALSE(oneShot.isPlaying());
    EXPECT_FALSE(oneShot.isEmitting());
    EXPECT_EQ(oneShot.particleCount(), 10) << "exactly the duration's worth of emission";
    // The looping system emitted through both seconds: 2 s at 10 per second.
    EXPECT_EQ(looping.particleCount(), 20);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_LT(looping.time(), 1.0f) << "a looping system's time wraps with its duration";

    oneShot.Play();
    EXPECT_TRUE(oneShot.isPlaying()) << "Play restarts the duration";
    EXPECT_EQ(oneShot.time(), 0.0f);
}

TEST_F(ParticleSystemTest, PlayEmitsTheBurstAndRestarts) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        s.main.playOnAwake = false;
        s.emission.burstCount = 6;
        // With no steady emission, each particle here comes from a burst.
        s.emission.rateOverTime = 0;
    });
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    // The burst appears within Play itself, before any step is simulated.
    EXPECT_EQ(ps.particleCount(), 6);
    ps.Simulate(0.5f);
    // The first six are at age 0.5 of 1 s and still alive. Play on a system already playing adds
    // another burst, 6 + 6 = 12, and sets the time back to 0.
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 12);
    EXPECT_EQ(ps.time(), 0.0f);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isPlaying()) << "Clear removes particles, it does not stop";
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenTheObjectIsFirstEnabledOnly) {
    ParticleSystem& automatic = MakeSystem(Straight);
    ParticleSystem& manual = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        s.main.playOnAwake = false;
    });
    app.RunFrames(6);
    EXPECT_TRUE(automatic.isPlaying());
    EXPECT_GT(automatic.particleCount(), 0);
    EXPECT_FALSE(manual.isPlaying());
    EXPECT_TRUE(manual.isStopped());

    // Stopped by hand first, so that a replay on the second activation would show.
    automatic.Stop();
    automatic.gameObject().SetActive(false);
    automatic.gameObject().SetActive(true);
    EXPECT_FALSE(automatic.isPlaying()) << "enabling it again does not replay it";
}

TEST_F(ParticleSystemTest, AnInactiveObjectDoesNotSimulate) {
    ParticleSystem& ps = MakeSystem(Straight);
    // 12 frames are 0.2 s, enough for the first particles to be out.
    app.RunFrames(12);
    const int count = ps.particleCount();
    const float age = ps.particles()[0].age;
    ps.gameObject().SetActive(false);
    // Two seconds, twice a particle's lifetime: if the system still ran, the particles noted above
    // would have died.
    app.RunFrames(120);
    EXPECT_EQ(ps.particleCount(), count);
    EXPECT_EQ(ps.particles()[0].age, age);

    ps.gameObject().SetActive(true);
    app.RunFrames(1);
    // One frame after two seconds of pause ages the particle by one frame only; the pause is not
    // caught up.
    EXPECT_NEAR(ps.particles()[0].age, age + kFrame, 1e-5f) << "it carries on where it was";

    ps.SetEnabled(false);
    app.RunFrames(10);
    EXPECT_NEAR(ps.particles()[0].age, age + kFrame, 1e-5f)
        << "a disabled component does not simulate either";
}

TEST_F(ParticleSystemTest, AnObjectThatStartsInactivePlaysOnItsFirstActivation) {
    // Under an inactive parent the system is not enabled on creation, so its first enabling is
    // still to come.
    GameObject& holder = GameObject::Create("holder");
    holder.SetActive(false);
    ParticleSystem& ps = MakeSystem(Straight, &holder);
    app.RunFrames(30);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    holder.SetActive(true);
    // Activating the parent starts the system at once, without waiting for a frame.
    EXPECT_TRUE(ps.isPlaying());
    app.RunFrames(30);
    // Only the 30 frames since the activation count: 0.5 s at 10 per second.
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelow) {
    ParticleSystem& parent = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        s.main.playOnAwake = false;
    });
    // Passing the nested object as the parent puts this system below the first one in the
    // hierarchy, so that calls on the first can reach it.
    ParticleSystem& child = MakeSystem(
        [](ParticleSystem& s) {
            Straight(s);
            s.main.playOnAwake = false;
        },
        &parent.gameObject().CreateChild("nested"));

    // With false the call stays with this system; without an argument it goes on to the systems
    // below. Stop and Clear follow the same rule.
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    // Emit does not reach the children: the child later holds exactly the three it was given
    // itself. No step is simulated in this test, so steady emission adds none.
    parent.Emit(2);
    child.Emit(3);
    parent.Stop(false);
    EXPECT_TRUE(child.isPlaying());
    parent.Stop();
    EXPECT_FALSE(child.isPlaying());
    parent.Clear(false);
    EXPECT_EQ(child.particleCount(), 3);
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleSystemTest, CapacityIsFixedAndChangesOnlyOnceTheSystemIsEmpty) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        s.main.maxParticles = 4;
    });
    // Ten are asked for, four fit, and the other six are dropped.
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 4);
    // The system is playing and would emit 5 more in this step, while the four at age 0.5 still
    // hold all the places.
    ps.Simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 4) << "a full system drops new particles";

    // The new limit waits while particles are alive; capacity stays at 4.
    ps.main.maxParticles = 8;
    ps.Emit(1);
    EXPECT_EQ(ps.capacity(), 4) << "live particles are never moved to resize";
    // Stopping first keeps emission from refilling the system. The step then takes the particles
    // past their lifetime, and the next Emit finds the system empty and adopts the capacity of 8.
    ps.Stop();
    ps.Simulate(1.0f);
    ps.Emit(10);
    EXPECT_EQ(ps.capacity(), 8);
    EXPECT_EQ(ps.particleCount(), 8);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyAreLocalOnesMoveWithTheObject) {
    auto still = [](ParticleSimulationSpace space) {
        // The space is captured by value because the returned lambda outlives the parameter.
        return [space](ParticleSystem& s) {
            Straight(s);
            // The particles have no speed of their own, so a change of place can come only from
            // the object.
            s.main.startSpeed = 0;
            s.main.simulationSpace = space;
            s.main.playOnAwake = false;
        };
    };
    ParticleSystem& world = MakeSystem(still(ParticleSimulationSpace::World));
    ParticleSystem& local = MakeSystem(still(ParticleSimulationSpace::Local));
    for (ParticleSystem* ps : {&world, &local}) {
        ps->transform().SetPosition({1, 2, 3});
        // Emitted at (1, 2, 3), before the move. The world particle keeps that place, while the
        // local one sits at the object's origin and so ends up at (10, 0, 0).
        ps->Emit(1);
        ps->transform().SetPosition({10, 0, 0});
        ps->Simulate(0.1f);
    }
    EXPECT_EQ(world.WorldPosition(world.particles()[0]), Vec3(1, 2, 3));
    EXPECT_EQ(local.WorldPosition(local.particles()[0]), Vec3(10, 0, 0));
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownInTheWorld) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        s.main.startSpeed = 0;
        s.main.gravityModifier = 2;
        s.main.simulationSpace = ParticleSimulationSpace::Local;
        s.main.playOnAwake = false;
    });
    // The tilt makes local and world axes differ. Gravity applied along local down by mistake
    // would show up in world z.
    ps.transform().SetRotation(Quaternion::Euler(90, 0, 0));  // local forward is world down
    ps.Emit(1);
    for (int i = 0; i < 10; ++i) ps.Simulate(0.05f);
    // In local space the stored velocity is relative to the object, so it is turned into world
    // directions before the check.
    const Vec3 velocity = ps.transform().TransformDirection(ps.particles()[0].velocity);
    // Ten steps of 0.05 s are 0.5 s, so gravity doubled gives 2 * 9.81 * 0.5 = 9.81 units per
    // second downwards.
    EXPECT_NEAR(velocity.y, -2 * 9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheParticlesLife) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        s.main.startLifetime = 2;
        s.main.startSize = 4;
        s.main.startColor = Color{1, 0.5f, 1, 1};
        s.colorOverLifetime.enabled = true;
        s.colorOverLifetime.color = Gradient(Color{1, 1, 1, 1}, Color{0, 1, 1, 0});
        s.sizeOverLifetime.enabled = true;
        s.sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
        s.main.playOnAwake = false;
    });
    ps.Emit(1);
    // At birth the gradient is white and the curve is 1, so the start values show unchanged.
    EXPECT_EQ(ps.particles()[0].color, (Color{1, 0.5f, 1, 1}));
    EXPECT_FLOAT_EQ(ps.particles()[0].size, 4.0f);
    // 0.5 s of a 2 s life is a quarter. The gradient gives red and alpha 0.75, and its green of 1
    // times the start colour's 0.5 stays 0.5. The size is 4 * 0.75 = 3.
    ps.Simulate(0.5f);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.75f, 1e-5f);
    EXPECT_NEAR(p.size, 3.0f, 1e-5f);
}

// Sizes and colours are worked out when the particles are read: steps nobody read in between, particles
// born at different times and a module switched off after the last step read as if each step had
// worked them out.
TEST_F(ParticleSystemTest, ColourAndSizeReadAfterUnreadStepsFollowEachParticlesAge) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& s) {
        Straight(s);
        s.main.startLifetime = 4;
        s.main.startSize = 2;
        s.main.startColor = Color{1, 1, 1, 1};
        s.colorOverLifetime.enabled = true;
        s.colorOverLifetime.color = Gradient(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
        s.sizeOverLifetime.enabled = true;
        s.sizeOverLifetime.size = AnimationCurve::Linear(0, 1, 1, 0);
        s.main.playOnAwake = false;
    });
    ps.Emit(1);
    for (int i = 0; i < 4; ++i) ps.Simulate(0.25f);  // the first is one second old, unread
    ps.Emit(1);
    // The ages are now 2 s and 1 s of 4 s, so the sizes should be 2 * 0.5 = 1 and 2 * 0.75 = 1.5.
    ps.Simulate(1.0f);
    ps.sizeOverLifetime.enabled = false;  // after the step: the step's sizes stand
    ASSERT_EQ(ps.particleCount(), 2);
    for (const Particle& p : ps.particles()) {
        const float life = p.age / p.lifetime;
        EXPECT_NEAR(p.size, 2.0f * (1.0f - life), 1e-4f) << "age " << p.age;
        EXPECT_NEAR(p.color.a, 1.0f - life, 1e-4f) << "age " << p.age;
    }
    // Adding the ages checks both particles without relying on their order.
    EXPECT_NEAR(ps.particles()[0].age + ps.particles()[1].age, 3.0f, 1e-4f);
    // The next step follows the module as it is then.
    ps.Simulate(0.5f);
    // Without the module the start size of 2 applies at any age.
    for (const Particle& p : ps.particles()) EXPECT_FLOAT_EQ(p.size, 2.0f) << "age " << p.age;
}

// Every shape emits from inside itself, at the object's pose, in its own directions.
struct ShapeCase {
    ParticleShape shape;
    const char* name;
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ParticleShapes : public ParticleSystemTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapes, SpawnFromTheShapeAtTheObjectsPose) {
    const Vec3 origin(5, 1, -2);
    const Quat rotation = Quaternion::Euler(0, 90, 0);  // local forward is world +X
    ParticleSystem& ps = MakeSystem([&](ParticleSystem& s) {
        s.shape.shape = GetParam().shape;
        // The settings of all shapes are filled in for each case: radius for sphere and cone,
        // angle for the cone, boxSize for the box.
        s.shape.radius = 2;
        s.shape.angle = 30;
        s.shape.boxSize = Vec3(2, 4, 6);
        s.main.startSpeed = 3;
        s.main.playOnAwake = false;
        s.transform().SetPositionAndRotation(origin, rotation);
    });
    // No step follows, so positions and velocities are those at birth.
    ps.Emit(200);
    const Quat toLocal = glm::inverse(rotation);
    for (const Particle& p : ps.particles()) {
        // Undoing the object's rotation and offset lets each shape be checked in its own axes.
        // This counts on particles being stored in world space, as the configuration leaves the
        // simulation space at its default.
        const Vec3 at = toLocal * (p.position - origin);
        // Divided by the start speed of 3, the velocity becomes a direction of length 1.
        const Vec3 dir = toLocal * p.velocity / 3.0f;
        ASSERT_NEAR(glm::length(dir), 1.0f, 1e-4f);
        switch (GetParam().shape) {
            case ParticleShape::Point:
                ASSERT_LT(glm::length(at), 1e-4f);
                ASSERT_GT(dir.z, 0.9999f);
                break;
            case ParticleShape::Sphere:
                ASSERT_LE(glm::length(at), 2.0f + 1e-4f);
                ASSERT_GT(glm::dot(dir, glm::normalize(at)), 0.9999f) << "straight out from the centre";
                break;
            case ParticleShape::Cone:
                // Particles start on the flat base at z = 0. One that starts 1 unit out, half the
                // radius, should lean 15 of the 30 degrees. The cosine is capped at 1 because
                // rounding could push it just above, where acos returns NaN.
                ASSERT_NEAR(at.z, 0.0f, 1e-4f);
                ASSERT_LE(glm::length(at), 2.0f + 1e-4f);
                // The further out on the base, the more it leans out, up to the cone's angle at the rim.
                ASSERT_NEAR(std::acos(std::min(dir.z, 1.0f)), glm::radians(30.0f) * glm::length(at) / 2.0f,
                            1e-3f);
                break;
            case ParticleShape::Box:
                // Half of each box side, 2, 4 and 6, since the box is centred on the object.
                ASSERT_LE(std::abs(at.x), 1.0f + 1e-4f);
                ASSERT_LE(std::abs(at.y), 2.0f + 1e-4f);
                ASSERT_LE(std::abs(at.z), 3.0f + 1e-4f);
                ASSERT_GT(dir.z, 0.9999f);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleShapes,
                         testing::Values(ShapeCase{ParticleShape::Point, "Point"},
                                         ShapeCase{ParticleShape::Sphere, "Sphere"},
                                         ShapeCase{ParticleShape::Cone, "Cone"},
                                         ShapeCase{ParticleShape::Box, "Box"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same engine seed gives the same particles; another seed gives others.
std::vector<Vec3> RunWithSeed(uint32_t seed) {
    // Each run has an application of its own, which ends with the function.
    Application app;
    SceneManager::Register("Main", "Scenes/Main", [](Scene& scene) {
        for (int i = 0; i < 3; ++i) {
            auto& ps = scene.CreateGameObject("fx").AddComponent<ParticleSystem>();
            ps.shape.shape = ParticleShape::Sphere;
            ps.main.gravityModifier = 0.5f;
        }
    });
    // The seed is set before the scene is loaded, so it is in place by the time the systems are
    // made. They get no seed of their own here.
    Random::InitState(seed);
    SceneManager::LoadScene("Main");
    app.RunFrames(45);
    std::vector<Vec3> positions;
    // The scene above creates nothing but particle objects, so each root has the component read
    // here.
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) {
        for (const Particle& p : root->GetComponent<ParticleSystem>()->particles())
            positions.push_back(p.position);
    }
    return positions;
}

TEST(ParticleSystemSeed, RunsRepeatForTheSameSeed) {
    const std::vector<Vec3> first = RunWithSeed(1234);
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    // The positions must match exactly, in the same order, with no tolerance.
    EXPECT_EQ(RunWithSeed(1234), first);
    EXPECT_NE(RunWithSeed(99), first);
}

}  // namespace
}  // namespace engine
