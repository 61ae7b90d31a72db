#pragma once
// The owner that scheduled work (a coroutine, a subscription) is bound to. Work bound to a behaviour
// ends once the behaviour is destroyed or disabled, even when it was enabled again before anyone
// looked; work bound to any other object ends once that object is destroyed.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Behaviour;

namespace detail {

class LifetimeBinding {
public:
    LifetimeBinding() = default;  // bound to nothing: never ends by itself
    static LifetimeBinding To(const Behaviour& owner);
    static LifetimeBinding ToObject(const Object& owner);

    bool IsBound() const { return kind_ != Kind::None; }
    bool IsOwnedBy(ObjectId id) const { return IsBound() && id_ == id; }
    bool Alive() const;
    // The owner while it exists (even when it is disabled), for messages.
    Object* Owner() const { return IsBound() ? Object::Find(id_) : nullptr; }

private:
    enum class Kind : uint8_t { None, Behaviour, Object };
    ObjectId id_;
    uint32_t epoch_ = 0;
    Kind kind_ = Kind::None;
};

// Whether a behaviour can own new work now: enabled on an active object. Unlike isActiveAndEnabled
// this already holds during Awake.
bool CanOwnWork(const Behaviour& owner);

}  // namespace detail
}  // namespace engine
