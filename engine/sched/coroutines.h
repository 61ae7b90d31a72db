#pragma once
// Starting and stopping coroutines (the bodies and their waits are in coroutine.h).
//
// A coroutine started on a behaviour belongs to it: it ends, and never resumes again, once the
// behaviour is disabled (even if it is enabled again within the frame), its object is deactivated,
// or it is destroyed. A coroutine also ends when its body returns, when it is stopped, and when an
// error escapes its body; the error is logged as "<error> in <Type>.Coroutine on '<object>'".
#include "engine/sched/coroutine.h"
#include "engine/sched/slot_pool.h"

namespace engine {

class Behaviour;

class CoroutineHandle {
public:
    CoroutineHandle() = default;  // none: never running
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend CoroutineHandle StartCoroutine(Behaviour& owner, Coroutine body);
    friend CoroutineHandle StartCoroutine(Coroutine body);
    explicit CoroutineHandle(detail::SlotId id) : id_(id) {}
    detail::SlotId id_;
};

// Runs the body at once up to its first wait. A behaviour that is disabled or on an inactive object
// cannot start one: that is logged as an error and the handle is none.
CoroutineHandle StartCoroutine(Behaviour& owner, Coroutine body);
// A coroutine that belongs to no object: it runs until it returns or is stopped.
CoroutineHandle StartCoroutine(Coroutine body);
void StopCoroutine(const CoroutineHandle& handle);
void StopAllCoroutines(Behaviour& owner);

}  // namespace engine
