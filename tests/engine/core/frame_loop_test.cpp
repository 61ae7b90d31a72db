/*
 * Drives whole frames of a headless application and checks what runs, in which order and with
 * which times. Each frame adds a fixed amount of time, so step counts and clocks can be worked out
 * by hand. Behaviours write their callbacks into a shared journal, hooks run at their phase of the
 * frame, and the tests compare the journal after one or more frames. Other tests cover the lookup
 * of systems by type, errors inside hooks, and how a run ends. One application can exist at a
 * time, so tests that need two let the first go out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/headless_platform.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::AddRecorder;
using ::testing::ElementsAre;
using testing::Journal;
using testing::Only;
using testing::Recorder;

// One row of the table: how long a frame takes, the physics step, the time scale, and the number
// of steps expected in each frame after the first.
struct FixedStepCase {
    double frameTime;
    float step;
    float timeScale;
    std::vector<int> stepsPerFrame;
};

class FixedStepTest : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepTest, StepsPerFrame) {
    const FixedStepCase& c = GetParam();
    auto platform = std::make_unique<HeadlessPlatform>(c.frameTime);
    // Declared before the application, so it is destroyed after it. Recorders that still write
    // while the application is torn down find the journal in place.
    Journal journal;
    Application app(std::move(platform));
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    Recorder& r = AddRecorder(GameObject::Create("car"), journal);
    // Set after the application is made, because a new application puts the step back to its
    // default.
    Time::SetFixedDeltaTime(c.step);
    Time::SetTimeScale(c.timeScale);
    // This frame is not counted, but it leaves time over for the next. At 1/60 s and a step of
    // 0.01 it runs one step and keeps 0.0067 s, so the following frames have 0.0233, 0.02 and
    // 0.0167 s to spend: 2, 2 and 1 steps.
    app.RunFrame();  // Start
    std::vector<int> steps;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        // The recorder's counter runs on over the whole test, so the steps of one frame are the
        // difference across it.
        int before = r.fixedUpdates;
        app.RunFrame();
        steps.push_back(r.fixedUpdates - before);
    }
    EXPECT_EQ(steps, c.stepsPerFrame);
}

// The expected lists start with the time left over by the uncounted first frame. With a step of
// 0.02 that frame runs none and keeps 0.0167 s, which pays for one step in each of the next five
// frames and is used up before the sixth. Half the time scale with half the step gives the same
// pattern. In the last row 1/3 s holds 16 steps of 0.02 with 0.0133 s over, so the frames after it
// reach 17.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedStepTest,
    ::testing::Values(
        // The game's own rates: 60 frames and 100 steps per second give 5 steps every 3 frames.
        FixedStepCase{1.0 / 60.0, 0.01f, 1.0f, {2, 2, 1, 2, 2, 1}},
        FixedStepCase{1.0 / 50.0, 0.01f, 1.0f, {2, 2, 2, 2}},
        FixedStepCase{1.0 / 60.0, 0.02f, 1.0f, {1, 1, 1, 1, 1, 0}},
        FixedStepCase{1.0 / 60.0, 0.01f, 0.5f, {1, 1, 1, 1, 1, 0}},
        FixedStepCase{1.0 / 60.0, 0.01f, 0.0f, {0, 0, 0}},  // time scale 0: no steps at all
        FixedStepCase{1.0 / 60.0, 0.0f, 1.0f, {0, 0, 0}},   // a step of 0 runs none
        // A long frame is cut to maximumDeltaTime (1/3 s) before it turns into steps.
        FixedStepCase{1.0, 0.02f, 1.0f, {17, 17}}));

TEST(FrameLoopTest, TimeAdvancesScaledAndUnscaled) {
    Application app;
    app.RunFrame();
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
    Time::SetTimeScale(0.0f);
    // One frame has run at full speed before this, so scaled time stays at 1/60 s while unscaled
    // time goes on to 61/60 s.
    app.RunFrames(60);
    EXPECT_NEAR(Time::time(), 1.0f / 60.0f, 1e-5f) << "scaled time stands still at time scale 0";
    EXPECT_NEAR(Time::unscaledTime(), 61.0f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 61);
    // A scale or step of 0 is allowed and means standing still; a negative one is refused.
    EXPECT_THROW(Time::SetTimeScale(-1.0f), ArgumentError);
    EXPECT_THROW(Time::SetFixedDeltaTime(-0.01f), ArgumentError);
}

// Records the same Time::deltaTime() from both callbacks, which shows that its value depends on
// where in the frame it is read.
class TimeProbe : public Behaviour {
public:
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;

protected:
    void FixedUpdate() override { fixedDeltas.push_back(Time::deltaTime()); }
    void Update() override { frameDeltas.push_back(Time::deltaTime()); }
};

TEST(FrameLoopTest, AFreshApplicationStepsPhysicsAHundredTimesASecondOfGameTime) {
    {
        Application earlier;
        // Leaves a changed step behind. The inner scope ends this application before the next is
        // made, since two cannot exist together.
        Time::SetFixedDeltaTime(0.02f);
    }
    Application app;
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f) << "a step left by an earlier run does not carry over";
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    TimeProbe& probe = GameObject::Create("probe").AddComponent<TimeProbe>();
    app.RunFrames(60);
    // 60 frames of 1/60 s are one second of game time, which holds 100 steps of 0.01 s. The margin
    // of one allows for rounding at the last step.
    EXPECT_NEAR(static_cast<double>(probe.fixedDeltas.size()), 100.0, 1.0);
}

TEST(FrameLoopTest, DeltaTimeInsideFixedUpdateIsTheStep) {
    Application app;
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    Time::SetFixedDeltaTime(0.01f);
    TimeProbe& probe = GameObject::Create("probe").AddComponent<TimeProbe>();
    app.RunFrames(4);
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(probe.fixedDeltas.empty());
    for (float d : probe.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.01f);
    // After the fixed steps the frame's own delta has to be back in place before Update reads it.
    for (float d : probe.frameDeltas) EXPECT_NEAR(d, 1.0f / 60.0f, 1e-6f);
}

TEST(FrameLoopTest, ThePhasesOfOneFrameRunInOrder) {
    Journal journal;
    Application app;
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    // One step per frame, so FixedUpdate shows up exactly once in the journal.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    // Awake and OnEnable run inside this call, which is why they come before the first hook in the
    // expected order.
    AddRecorder(GameObject::Create("car"), journal);
    for (FramePhase phase : {FramePhase::Render, FramePhase::Input, FramePhase::PhysicsStep,
                             FramePhase::Camera, FramePhase::AfterLateUpdate}) {
        // The phase is captured by value, because the loop variable is gone by the time a frame
        // runs the hook. Each hook writes its phase's number.
        app.AddHook(
            phase, [&journal, phase] { journal.push_back("hook." + std::to_string(int(phase))); }, "probe");
    }
    app.RunFrame();
    // Phase 0 comes even before Start, phase 1 between the fixed step and Update, and phases 2 to
    // 4 after LateUpdate.
    EXPECT_THAT(journal, ElementsAre("car.Awake", "car.OnEnable", "hook.0", "car.Start", "car.FixedUpdate",
                                     "hook.1", "car.Update", "car.LateUpdate", "hook.2", "hook.3", "hook.4"));
}

TEST(FrameLoopTest, ABehaviourEnabledDuringUpdateStartsNextFrame) {
    Journal journal;
    Application app;
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    Recorder& spawner = AddRecorder(GameObject::Create("spawner"), journal);
    spawner.hook = [&](Recorder&, const std::string& callback) {
        // The counter already includes the running Update, so this is true in the first one alone
        // and a single object is spawned.
        if (callback == "Update" && spawner.updates == 1) AddRecorder(GameObject::Create("spawned"), journal);
    };
    app.RunFrame();
    // The new object exists by now, but it gets neither Start nor Update in the frame that made
    // it.
    EXPECT_THAT(Only(journal, {"Start", "Update"}), ElementsAre("spawner.Start", "spawner.Update"));
    journal.clear();
    app.RunFrame();
    // Its Start runs ahead of the whole Update pass, so it comes before the Update of the older
    // spawner.
    EXPECT_THAT(Only(journal, {"Start", "Update"}),
                ElementsAre("spawned.Start", "spawner.Update", "spawned.Update"));
}

// Behaviours with one callback of their own each, journalled like the recorder.
class OnlyUpdate : public Behaviour {
public:
    explicit OnlyUpdate(Journal* journal) : journal(journal) {}
    Journal* journal;

protected:
    void Update() override { journal->push_back(gameObject().name() + ".Update"); }
};

class OnlyFixedUpdate : public Behaviour {
public:
    explicit OnlyFixedUpdate(Journal* journal) : journal(journal) {}
    Journal* journal;
    // Makes the behaviour leave the list of a pass while that pass is walking over it.
    bool disableSelf = false;

protected:
    void FixedUpdate() override {
        // Written before the behaviour disables itself, so its last run still appears in the
        // journal.
        journal->push_back(gameObject().name() + ".FixedUpdate");
        if (disableSelf) SetEnabled(false);
    }
};

TEST(FrameLoopTest, EachPassWalksOnlyTheBehavioursWithThatCallbackInTheOrderTheyWereEnabled) {
    Journal journal;
    Application app;
    SceneManager::Register("Main", "", [](Scene&) {});
    SceneManager::LoadScene("Main");
    Time::SetFixedDeltaTime(1.0f / 60.0f);  // one step per frame
    auto& a = GameObject::Create("a").AddComponent<OnlyUpdate>(&journal);
    AddRecorder(GameObject::Create("b"), journal);
    GameObject::Create("c").AddComponent<OnlyFixedUpdate>(&journal);
    // The first frame also runs Start. Clearing the journal afterwards leaves one plain frame to
    // compare.
    app.RunFrame();
    journal.clear();
    app.RunFrame();
    const auto passes = [&] { return Only(journal, {"FixedUpdate", "Update", "LateUpdate"}); };
    // The recorder b has all three callbacks and appears in each pass, while a and c appear in one
    // pass each.
    EXPECT_THAT(passes(), ElementsAre("b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "b.LateUpdate"));
    // The total counts behaviours, not their places in the lists: three here, although the lists
    // hold 2 + 2 + 1 entries.
    EXPECT_EQ(app.frameBehaviourCount(), 3u);
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kFixedUpdate), 2u);
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kUpdate), 2u);
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kLateUpdate), 1u);

    // Enabled again, a behaviour comes after the others, in its own passes only.
    a.SetEnabled(false);
    EXPECT_EQ(app.frameBehaviourCount(), 2u);
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kUpdate), 1u);
    a.SetEnabled(true);
    auto& d = GameObject::Create("d").AddComponent<OnlyFixedUpdate>(&journal);
    // Gives a and d a frame to settle in before the frame that is compared.
    app.RunFrame();
    journal.clear();
    app.RunFrame();
    // Enabling puts a behaviour at the end of its lists, so a, once ahead of b, now comes after
    // it.
    EXPECT_THAT(passes(), ElementsAre("b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate", "b.Update", "a.Update",
                                      "b.LateUpdate"));
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kFixedUpdate), 3u);
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kUpdate), 2u);
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kLateUpdate), 1u);

    // A behaviour that disables itself in its callback leaves every pass; the rest go on.
    d.disableSelf = true;
    journal.clear();
    app.RunFrame();
    app.RunFrame();
    // In the first of the two frames d still runs and then disables itself; the second goes on
    // without it. Both b and c run in each frame, so leaving the list skips no neighbour.
    EXPECT_THAT(Only(journal, {"FixedUpdate"}), ElementsAre("b.FixedUpdate", "c.FixedUpdate", "d.FixedUpdate",
                                                            "b.FixedUpdate", "c.FixedUpdate"));
    EXPECT_EQ(app.frameBehaviourCount(), 3u);
    EXPECT_EQ(app.frameBehaviourCount(FrameLists::kFixedUpdate), 2u);
}

// Systems are looked up by type every frame; the answer must stay the first system of that type (or
// of a type derived from it) and never outlive the system at shutdown.
class BaseSystem : public ApplicationSystem {};
class FirstSystem : public BaseSystem {};
class SecondSystem : public BaseSystem {};
// Asks the application for a system from inside its own destructor, at the moment when some
// systems are already gone.
class ShutdownWatcher : public ApplicationSystem {
public:
    ~ShutdownWatcher() override {
        // Does nothing unless both pointers were set, so a watcher that was not wired up is
        // harmless.
        if (app && seen) *seen = app->FindSystem<FirstSystem>();
    }
    Application* app = nullptr;
    FirstSystem** seen = nullptr;
};

TEST(FrameLoopTest, SystemsAreFoundByTypeUntilTheyAreTakenApart) {
    FirstSystem stray;
    // Starts out as a real address, so the null expected at the end proves that the watcher ran
    // and got null as its answer.
    FirstSystem* seenAtShutdown = &stray;
    {
        Application app(std::make_unique<HeadlessPlatform>(1.0 / 60.0));
        // Made before the FirstSystem below. The check at the end needs that one destroyed earlier
        // than the watcher, so the order of creation matters here.
        ShutdownWatcher& watcher = app.System<ShutdownWatcher>();
        watcher.app = &app;
        watcher.seen = &seenAtShutdown;
        // These two misses come before any such system exists. An application that remembered them
        // would go on answering null after the system is made.
        EXPECT_EQ(app.FindSystem<FirstSystem>(), nullptr);
        EXPECT_EQ(app.FindSystem<BaseSystem>(), nullptr);

        FirstSystem& first = app.System<FirstSystem>();
        EXPECT_EQ(app.FindSystem<FirstSystem>(), &first) << "a system made after a miss is found";
        // A lookup by base type finds a derived system as well.
        EXPECT_EQ(app.FindSystem<BaseSystem>(), &first);
        SecondSystem& second = app.System<SecondSystem>();
        EXPECT_EQ(app.FindSystem<BaseSystem>(), &first) << "the first of the kind stays the answer";
        // Asking for a system that exists returns it and does not make a second one.
        EXPECT_EQ(&app.System<SecondSystem>(), &second);
        EXPECT_EQ(&app.System<FirstSystem>(), &first);
    }
    EXPECT_EQ(seenAtShutdown, nullptr) << "a system destroyed before is not handed out at shutdown";

    // Can be made here because the scope above has ended and the first application is gone.
    Application next(std::make_unique<HeadlessPlatform>(1.0 / 60.0));
    EXPECT_EQ(next.FindSystem<FirstSystem>(), nullptr) << "each application has its own systems";
    FirstSystem& own = next.System<FirstSystem>();
    EXPECT_EQ(next.FindSystem<BaseSystem>(), &own);
}

TEST(FrameLoopTest, ErrorsInHooksAreLoggedAndTheFrameGoesOn) {
    Application app;
    int later = 0;
    app.AddHook(
        FramePhase::Render, [] { throw InvalidOperationError("no context"); }, "Renderer");
    app.AddHook(
        FramePhase::Render, [&] { ++later; }, "Overlay");
    LogCapture log;
    app.RunFrame();
    EXPECT_EQ(later, 1);
    // The log line joins the error's type and text with the label given to AddHook, so the label
    // tells which hook failed. The hook after it still ran in the same frame.
    EXPECT_TRUE(log.Contains("InvalidOperationError: no context in Renderer", LogLevel::Error));
}

TEST(FrameLoopTest, AHookMayAddHooksWhileItRuns) {
    Application app;
    std::vector<int> calls;
    app.AddHook(FramePhase::Render, [&] {
        calls.push_back(0);
        // Enough new hooks to move any storage they share with the running one.
        if (calls.size() == 1) {
            // Each new hook keeps its own copy of i but shares the list of calls. Moving the
            // storage must not disturb the running hook, which still has to return through its own
            // captures.
            for (int i = 1; i <= 64; ++i) app.AddHook(FramePhase::Render, [&calls, i] { calls.push_back(i); }, "late");
        }
    }, "first");
    app.RunFrame();
    EXPECT_EQ(calls.size(), 65u) << "hooks added during a phase run in that same phase";
    app.RunFrame();
    // In the second frame the list already holds 66 entries when the first hook tests its size, so
    // it adds no more hooks and the same 65 run again.
    EXPECT_EQ(calls.size(), 65u + 65u);
}

TEST(FrameLoopTest, RunStopsOnQuitAndFrameRateSettingsHold) {
    Application app;
    Application::SetTargetFrameRate(60);
    Application::SetVSyncCount(0);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::vSyncCount(), 0);
    // A count out of range is refused with an error and not clamped.
    EXPECT_THROW(Application::SetVSyncCount(7), ArgumentError);
    int frames = 0;
    app.AddHook(
        FramePhase::Input,
        [&] {
            // Quit is called from inside the fifth frame and Run returns after it; a sixth frame
            // would raise the counter to 6.
            if (++frames == 5) Application::Quit();
        },
        "quitter");
    app.Run();
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(Application::isQuitting());
    // Quitting does not make room for another application. The first one still exists here, so the
    // constructor throws.
    EXPECT_THROW(Application other, InvalidOperationError) << "only one application runs at a time";
}

}  // namespace
}  // namespace engine
