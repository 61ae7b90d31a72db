/*
 * Drives the program frame by frame and takes it apart at the end. A frame reads the clock,
 * finishes scene operations, polls input, runs starts and fixed steps, then updates, hooks and
 * presentation, and last destroys what was queued. Work asked for during a frame goes into queues
 * and flags that later steps pick up, so the lists being walked are not cut short. The static
 * calls act on the one current instance, and some answer with defaults when there is none.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_system.h"
#include "engine/core/time.h"
#include "engine/platform/headless_platform.h"
#include "engine/sched/scheduler.h"

namespace engine {

Application::Application(std::unique_ptr<Platform> platform)
    : platform_(platform ? std::move(platform) : std::make_unique<HeadlessPlatform>()) {
    // Thrown before current_ changes, so the running instance stays current.
    if (current_)
        throw InvalidOperationError("an Application is already running; only one can run at a time");
    current_ = this;
    // Time is static state; resetting it keeps an earlier application's clock out of this one.
    Time::state_ = detail::TimeState{};
    scenes_ = std::make_unique<SceneSystem>();
    scheduler_ = std::make_unique<Scheduler>();
    Scheduler::SetCurrent(scheduler_.get());
    pendingStart_.reserve(256);
    pendingDestroy_.reserve(256);
    frame_.Reserve(1024);
}

Application::~Application() {
    // Shutdown still needs the scenes and the scheduler, so both are released only after it.
    Shutdown();
    Scheduler::SetCurrent(nullptr);
    scheduler_.reset();
    scenes_.reset();
    current_ = nullptr;
}

Application& Application::Checked() {
    if (!current_) throw InvalidOperationError("no Application is running");
    return *current_;
}

void Application::Quit() {
    if (current_) current_->quitRequested_ = true;
}

bool Application::isQuitting() { return current_ && current_->quitRequested_; }

bool Application::isFocused() { return !current_ || current_->focused_; }

void Application::SetFocused(bool focused) {
    Application& app = Checked();
    // Repeating the present state emits nothing.
    if (app.focused_ == focused) return;
    app.focused_ = focused;
    app.focusChanged_.Emit(focused);
}

Signal<bool>& Application::focusChanged() { return Checked().focusChanged_; }

void Application::QuitWithError(const std::string& reason) {
    if (!current_) return;
    // A non-empty quitError_ marks that a reason was already given, which is why an empty reason
    // gets a stock text.
    if (current_->quitError_.empty()) {
        current_->quitError_ = reason.empty() ? std::string("the game cannot go on") : reason;
        Log::Error("{}", current_->quitError_);
    }
    current_->quitRequested_ = true;
}

const std::string& Application::quitError() {
    static const std::string none;
    return current_ ? current_->quitError_ : none;
}

int Application::targetFrameRate() { return current_ ? current_->targetFrameRate_ : -1; }

void Application::SetTargetFrameRate(int framesPerSecond) { Checked().targetFrameRate_ = framesPerSecond; }

int Application::vSyncCount() { return current_ ? current_->vSyncCount_ : 1; }

void Application::SetVSyncCount(int count) {
    if (count < 0 || count > 4) throw ArgumentError(fmt::format("vSyncCount {} is outside 0..4", count));
    Checked().vSyncCount_ = count;
}

Application::HookId Application::AddHook(FramePhase phase, std::function<void()> hook, std::string name) {
    // Ids start at 1, so 0 is not handed out for a hook.
    HookId id = ++nextHookId_;
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, std::move(hook), std::move(name)}));
    return id;
}

void Application::RemoveHook(HookId id) {
    for (auto& hook : hooks_) {
        // Only the call is cleared: erasing the entry here would shift the indices RunHooks may be
        // walking. RunFrame erases it at the end of the frame.
        if (hook->id == id) hook->call = nullptr;
    }
}

void Application::RunHooks(FramePhase phase) {
    // The size is read again on each pass, so a hook added for this phase while it runs is called
    // in the same run.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        Hook& hook = *hooks_[i];
        if (hook.phase != phase || !hook.call) continue;
        try {
            hook.call();
        } catch (const std::exception& e) {
            Log::Error("{} in {}", DescribeException(e), hook.name);
        }
    }
}

void Application::ScheduleDestroy(ObjectId id) { pendingDestroy_.push_back(id); }

void Application::AddToFrame(Behaviour& behaviour) {
    frame_.Add(behaviour);
    if (!behaviour.started_) pendingStart_.emplace_back(behaviour);
}

void Application::RemoveFromFrame(Behaviour& behaviour) { frame_.Remove(behaviour); }

void Application::RunPendingStarts() {
    // Start may enable more behaviours; they start in this same run.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].Get();
        // A behaviour that is gone, started or inactive is dropped from the queue. If it is added
        // to the frame again unstarted, AddToFrame queues it anew.
        if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so a second entry for the same behaviour does not start it twice.
        b->started_ = true;
        Lifecycle::Invoke(*b, "Start", [b] { b->Start(); });
    }
    pendingStart_.clear();
}

void Application::RunFixedSteps(float scaledDelta) {
    auto& t = Time::state_;
    t.fixedAccumulator += scaledDelta;
    const double step = t.fixedDeltaTime;
    if (step <= 0.0) {
        // Without a positive step the loop below could not end, and the time gathered so far is
        // dropped.
        t.fixedAccumulator = 0.0;
        return;
    }
    // The tolerance keeps frame times that are whole multiples of the step (1/50 s frames at a 1/100 s
    // step) from losing a step to rounding.
    constexpr double tolerance = 1e-9;
    while (t.fixedAccumulator + tolerance >= step) {
        // With a step of 0.02, an accumulated 0.05 runs two steps and leaves 0.01 for the next
        // frame.
        t.fixedAccumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        frame_.ForEach(FrameLists::kFixedUpdate, [](Behaviour& b) {
            if (b.started_) Lifecycle::Invoke(b, "FixedUpdate", [&b] { b.FixedUpdate(); });
        });
        RunHooks(FramePhase::PhysicsStep);
        t.inFixedStep = false;
    }
    // The tolerance can let the last step take slightly more than was there; the tiny negative
    // rest is cleared.
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;
}

void Application::RunFrame() {
    if (shutDown_) throw InvalidOperationError("the application has shut down");
    auto& t = Time::state_;
    ++t.frameCount;

    // The frame rate target counts only with vSync off: 50 gives an interval of 0.02 s, and
    // otherwise 0 is passed.
    double interval = (vSyncCount_ == 0 && targetFrameRate_ > 0) ? 1.0 / targetFrameRate_ : 0.0;
    double elapsed = std::max(0.0, platform_->BeginFrame(interval));
    t.unscaledDeltaTime = static_cast<float>(elapsed);
    t.unscaledTime += elapsed;
    // The cap comes before the scale: 0.5 s elapsed with a maximum of 0.1 and a scale of 2 gives
    // 0.2. Unscaled time keeps the full 0.5.
    float scaled = std::min(static_cast<float>(elapsed), t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;

    // Scene operations asked for in earlier frames complete first, in the order they were asked.
    scenes_->Advance(static_cast<uint64_t>(t.frameCount));

    platform_->PollEvents();
    if (platform_->QuitRequested()) quitRequested_ = true;
    RunHooks(FramePhase::Input);

    // Starts run before the fixed steps because unstarted behaviours are skipped there.
    RunPendingStarts();
    RunFixedSteps(scaled);

    // Behaviours enabled during the fixed steps start here, in time for this frame's Update.
    RunPendingStarts();
    frame_.ForEach(FrameLists::kUpdate, [](Behaviour& b) {
        if (b.started_) Lifecycle::Invoke(b, "Update", [&b] { b.Update(); });
    });
    scheduler_->AfterUpdate();
    frame_.ForEach(FrameLists::kLateUpdate, [](Behaviour& b) {
        if (b.started_) Lifecycle::Invoke(b, "LateUpdate", [&b] { b.LateUpdate(); });
    });
    scheduler_->AfterLateUpdate();
    RunHooks(FramePhase::AfterLateUpdate);
    RunHooks(FramePhase::Camera);
    RunHooks(FramePhase::Render);
    platform_->Present();

    DestroyPending();
    scenes_->DestroyUnloaded();
    // No hook run is under way at this point, so entries can be erased without upsetting an index.
    std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return !h->call; });
}

void Application::DestroyPending() {
    // OnDestroy may ask for more destruction; that is done in this same pass.
    while (!pendingDestroy_.empty()) {
        // The swap leaves pendingDestroy_ empty to collect new requests while this batch is
        // walked, and both vectors keep their storage.
        destroying_.swap(pendingDestroy_);
        for (ObjectId id : destroying_) {
            Object* object = Object::Find(id);
            // An id queued twice, or whose object has already gone, finds nothing and is skipped.
            if (!object) continue;
            try {
                Object::DestroyImmediate(object);
            } catch (const std::exception& e) {
                Log::Error("{} while destroying '{}'", DescribeException(e), object->DisplayName());
            }
        }
        destroying_.clear();
    }
}

int Application::RunFrames(int count) {
    int run = 0;
    while (run < count && !quitRequested_) {
        RunFrame();
        ++run;
    }
    return run;
}

// Asks `stop` before each frame, so a first answer of true runs no frame but still shuts down.
void Application::Run(const std::function<bool()>& stop) {
    while (!quitRequested_ && !(stop && stop())) RunFrame();
    Shutdown();
}

void Application::DeliverApplicationQuit() {
    std::vector<Behaviour*> receivers;
    for (Scene* scene : scenes_->LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            for (Behaviour* b : root->GetComponentsInChildren<Behaviour>(false)) {
                if (b->gameObject().activeInHierarchy()) receivers.push_back(b);
            }
        }
    }
    // Held as Refs because one OnApplicationQuit may destroy a later receiver.
    std::vector<Ref<Behaviour>> refs(receivers.begin(), receivers.end());
    for (auto& ref : refs) {
        if (Behaviour* b = ref.Get())
            Lifecycle::Invoke(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    }
}

void Application::Shutdown() {
    if (shutDown_) return;
    // Set first, so isQuitting() is already true inside OnApplicationQuit.
    quitRequested_ = true;
    DeliverApplicationQuit();
    scenes_->UnloadAllNow();
    DestroyPending();
    scheduler_->Clear();
    hooks_.clear();
    // Set only after the scenes are unloaded, so components can still reach systems while leaving;
    // from here on System() makes no new ones.
    shutDown_ = true;
    systemSlots_.clear();
    // Newest first: a system may rely on one made before it.
    while (!systems_.empty()) systems_.pop_back();
}

}  // namespace engine
