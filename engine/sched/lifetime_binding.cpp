/*
 * Ties scheduled work to its owner by id instead of by pointer, so a destroyed owner is found
 * missing rather than dereferenced.
 */
#include "engine/sched/lifetime_binding.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine::detail {

LifetimeBinding LifetimeBinding::To(const Behaviour& owner) {
    LifetimeBinding binding;
    binding.id_ = owner.Id();
    // Alive compares this snapshot with the current epoch, so a changed epoch ends the work even
    // if the behaviour is enabled again.
    binding.epoch_ = owner.lifetimeEpoch();
    binding.kind_ = Kind::Behaviour;
    return binding;
}

LifetimeBinding LifetimeBinding::ToObject(const Object& owner) {
    LifetimeBinding binding;
    binding.id_ = owner.Id();
    binding.kind_ = Kind::Object;
    return binding;
}

bool LifetimeBinding::Alive() const {
    switch (kind_) {
        case Kind::None: return true;
        case Kind::Object: return Object::Find(id_) != nullptr;
        case Kind::Behaviour: {
            // The cast relies on To being the only place that sets this kind.
            auto* owner = static_cast<Behaviour*>(Object::Find(id_));
            return owner && owner->lifetimeEpoch() == epoch_ && CanOwnWork(*owner);
        }
    }
    return false;
}

bool CanOwnWork(const Behaviour& owner) { return owner.enabled() && owner.gameObject().activeInHierarchy(); }

}  // namespace engine::detail
