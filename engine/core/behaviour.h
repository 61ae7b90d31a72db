#pragma once
// A Behaviour is a component with an `enabled` switch and the per-frame callbacks of the frame loop.
#include <cstdint>

#include "engine/core/component.h"

namespace engine {

class Collider;
struct Collision;
class Coroutine;
class CoroutineHandle;

class Behaviour : public Component {
public:
    Behaviour* AsBehaviour() final { return this; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Moves on every time the behaviour stops being active-and-enabled or is destroyed; work bound to
    // a behaviour (coroutines, subscriptions) records it to notice a disable even when the behaviour
    // was enabled again in between.
    uint32_t lifetimeEpoch() const { return lifetimeEpoch_; }
    bool started() const { return started_; }

    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

protected:
    Behaviour() = default;

    virtual void Start() {}
    // The empty callbacks mark the behaviour, so that the frame loop stops calling what does nothing.
    virtual void FixedUpdate() { frameSkips_ |= 1u; }
    virtual void Update() { frameSkips_ |= 2u; }
    virtual void LateUpdate() { frameSkips_ |= 4u; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    // Marks the behaviour too: physics stops building the record of every step's touching pairs for it.
    virtual void OnCollisionStay(const Collision&) { frameSkips_ |= 8u; }
    virtual void OnCollisionExit(const Collision&) {}

    bool WantsEnabled() const override { return enabled_; }

private:
    friend class Lifecycle;
    friend class Application;
    friend class FrameLists;
    friend class PhysicsDispatch;  // delivers trigger and collision callbacks after each step

    bool enabled_ = true;
    bool started_ = false;
    uint32_t lifetimeEpoch_ = 0;
    bool inFrame_ = false;  // in the frame loop's lists while active and enabled
    // Callbacks the class leaves empty, found as they run: the frame loop's passes (bit per
    // FrameLists::Pass) and, bit 3, OnCollisionStay.
    uint8_t frameSkips_ = 0;
    int32_t frameSlots_[3] = {-1, -1, -1};  // index in each pass's list
};

}  // namespace engine
