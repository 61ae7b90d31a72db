#pragma once
// The scheduler's tween part: pooled tween records, in creation order, and how they play.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math/curve.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/sched/scheduler_clock.h"
#include "engine/sched/sequence.h"
#include "engine/sched/slot_pool.h"
#include "engine/sched/tween.h"
#include "engine/sched/tween_value.h"

namespace engine {
class Scheduler;
namespace detail {

inline constexpr uint32_t kNoParent = UINT32_MAX;

struct SequenceItem {
    uint32_t index;  // the tween's record
    double start;    // where it starts on the sequence's timeline, its own delay included
};

struct SequenceCallback {
    double time;
    TweenCallback callback;
};

// The fields a running tween reads every frame come first, to share as few cache lines as they can.
struct TweenRecord {
    double duration = 0.0;  // one loop
    double position = 0.0;  // 0 .. duration × loops, the delay not counted
    double delay = 0.0;
    double delayElapsed = 0.0;
    ObjectId target;
    ObjectId link;
    uint32_t parent = kNoParent;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool live = false;
    bool isSequence = false;
    bool unscaled = false;
    bool relative = false;
    bool captured = false;   // the value's start and end are known
    bool started = false;    // OnStart has run
    bool completed = false;  // at the end of its last loop
    bool paused = false;
    bool delayDone = false;
    bool lost = false;    // inside a sequence, its target or link is gone: it is skipped
    uint8_t running = 0;  // the TweenCallbackBit of each callback on the stack: they cannot be replaced
    EaseSettings ease;
    std::unique_ptr<TweenValue> value;  // none for a sequence
    TweenCallback onUpdate, onComplete, onStart, onKill;
    std::vector<SequenceItem> items;
    std::vector<SequenceCallback> callbacks;  // sorted by time, equal times in the order added
    double lastInsert = 0.0;                  // where Join puts the next tween
    AnimationCurve curve;                     // when ease.curve points here
};

enum TweenCallbackBit : uint8_t { kOnStartBit = 1, kOnUpdateBit = 2, kOnCompleteBit = 4, kOnKillBit = 8 };

class TweenRunner {
public:
    explicit TweenRunner(Scheduler& scheduler);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    Tween Create(std::unique_ptr<TweenValue> value, float duration);
    engine::Sequence CreateSequence();

    // The live record behind a handle, or nullptr.
    TweenRecord* Find(SlotId id);

    void Kill(SlotId id, bool complete);
    void Complete(SlotId id, bool withCallbacks);
    void Restart(SlotId id);
    void SetPaused(SlotId id, bool paused);
    // Active, and neither it nor the sequence that plays it is paused.
    bool IsPlaying(SlotId id);
    void From(SlotId id, bool relative);
    int KillTarget(ObjectId target, bool complete);
    int KillAll(bool complete);

    // Sequence layout.
    enum class Placement : uint8_t { At, Append, Join, Prepend };
    void Add(SlotId sequence, SlotId tween, Placement where, double at);
    void AddInterval(SlotId sequence, double seconds, Placement where);
    void AddCallback(SlotId sequence, TweenCallback callback, Placement where, double at);
    void SetCallback(TweenRecord& record, TweenCallback TweenRecord::*slot, uint8_t bit,
                     TweenCallback callback);

    // Refuses changes to how long a tween runs once a sequence has laid it out.
    void CheckTimingChangeable(const TweenRecord& record, const char* what) const;
    // Refuses control of a tween that a sequence plays.
    void CheckTopLevel(const TweenRecord& record, const char* what) const;
    static double FullDuration(const TweenRecord& record) {
        return record.loops < 0 ? std::numeric_limits<double>::infinity() : record.duration * record.loops;
    }

    void Update(const FrameTime& now);
    void Clear();
    size_t ActiveCount() const { return active_; }

private:
    enum class Mode : uint8_t { Play, Jump, JumpWithCallbacks };
    struct Cycle {
        int64_t loop;
        double local;  // seconds into the loop
        double t;      // 0..1 within the loop
    };

    uint32_t Acquire();
    TweenRecord& Live(SlotId id, const char* what);
    void Advance(uint32_t index, double dt);
    // Moves the tween to `position`; false once the tween (or the sequence that holds it) has ended.
    bool Goto(uint32_t index, double position, Mode mode);
    Cycle CycleAt(const TweenRecord& record, double position) const;
    void ApplyValue(TweenRecord& record, double position);
    double SequenceTime(const TweenRecord& record, Cycle cycle) const;
    bool PlaySequence(uint32_t index, double from, double to, bool firstStep, Mode mode);
    bool PlayCycle(uint32_t index, double from, double to, bool includeFrom, Mode mode);
    // `startNew` false leaves tweens that would start exactly at `time` for later: a callback runs
    // before the tweens that start at its time.
    bool PlayItems(uint32_t index, double time, bool forward, Mode mode, bool startNew);
    bool Invoke(uint32_t index, const TweenCallback& callback, uint8_t bit, const char* what);
    template <class F>
    void Guarded(uint32_t index, F&& operation);
    TweenRecord* Editable(SlotId sequence);
    static bool TargetLost(const TweenRecord& record) {
        return (!record.target.IsNone() && !Object::Find(record.target)) ||
               (!record.link.IsNone() && !Object::Find(record.link));
    }
    uint32_t Root(uint32_t index) const;
    void KillNow(uint32_t index, bool callOnKill);
    void ReportAndDrop(uint32_t index);
    void Sweep();
    void Release(uint32_t index);
    SlotId IdOf(uint32_t index) const;

    Scheduler& scheduler_;
    SlotPool<TweenRecord> pool_;
    std::vector<uint32_t> order_;  // top-level tweens in creation order
    std::vector<uint32_t> dead_;   // scratch of Sweep
    size_t active_ = 0;
    int depth_ = 0;  // updates and controls on the stack; records are released only outside them
    bool sweeping_ = false;
    bool dirty_ = false;            // a record ended or joined a sequence since the last sweep
    const char* phase_ = "Update";  // what runs, for error messages
};

}  // namespace detail
}  // namespace engine
