/*
 * Switches a behaviour on or off and forwards its coroutine calls to the engine's free functions.
 */
#include "engine/core/behaviour.h"

#include "engine/core/lifecycle.h"
#include "engine/sched/coroutines.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Changed before the sync, because WantsEnabled() answers from this flag.
    enabled_ = value;
    Lifecycle::SyncComponent(*this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine coroutine) { return engine::StartCoroutine(*this, std::move(coroutine)); }

void Behaviour::StopCoroutine(const CoroutineHandle& handle) { engine::StopCoroutine(handle); }

void Behaviour::StopAllCoroutines() { engine::StopAllCoroutines(*this); }

}  // namespace engine
