#pragma once
// Callback<R(Args...)>: a member function bound to its receiver. Two callbacks are equal when they
// name the same member of the same receiver, so a listener can be removed with a fresh Callback of the
// same pair. When the receiver is an engine object the callback knows when it has been destroyed
// (IsAlive() turns false) and calling it then throws NullReferenceError instead of touching freed memory.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;

    template <class C>
    Callback(C* receiver, R (C::*method)(Args...)) : receiver_(receiver), thunk_(&MemberThunk<C>) {
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        std::memcpy(method_, &method, sizeof(method));
        TrackReceiver(receiver);
    }
    template <class C>
    Callback(C* receiver, R (C::*method)(Args...) const)
        : receiver_(const_cast<C*>(receiver)), thunk_(&ConstMemberThunk<C>) {
        static_assert(sizeof(method) <= sizeof(method_), "member pointer too large");
        std::memcpy(method_, &method, sizeof(method));
        TrackReceiver(receiver);
    }
    // A function that is not a member; it is equal only to copies of itself. With an owner object it
    // dies with that object like a member callback.
    static Callback Function(std::function<R(Args...)> function, Object* owner = nullptr) {
        Callback c;
        c.function_ = std::make_shared<std::function<R(Args...)>>(std::move(function));
        c.receiver_ = c.function_.get();
        c.thunk_ = &FunctionThunk;
        if (owner) {
            c.tracked_ = true;
            c.receiverId_ = owner->Id();
        }
        return c;
    }

    bool IsBound() const { return thunk_ != nullptr; }
    // False once an engine object receiver (or owner) has been destroyed.
    bool IsAlive() const { return thunk_ && (!tracked_ || Object::Find(receiverId_) != nullptr); }
    // The receiver as an engine object, or nullptr when it is none or not an engine object.
    Object* ReceiverObject() const { return tracked_ ? Object::Find(receiverId_) : nullptr; }

    R operator()(Args... args) const {
        if (!IsAlive()) throw NullReferenceError("the receiver of this callback is none or was destroyed");
        return thunk_(receiver_, method_, std::forward<Args>(args)...);
    }

    bool operator==(const Callback& other) const {
        // The id as well as the address: a new object at a freed object's address is another receiver.
        return thunk_ == other.thunk_ && receiver_ == other.receiver_ && receiverId_ == other.receiverId_ &&
               std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

private:
    using Thunk = R (*)(void*, const unsigned char*, Args...);

    template <class C>
    void TrackReceiver(const C* receiver) {
        if constexpr (std::is_base_of_v<Object, C>) {
            tracked_ = true;
            receiverId_ = static_cast<const Object*>(receiver)->Id();
        } else if constexpr (std::is_polymorphic_v<C>) {
            if (auto* object = dynamic_cast<const Object*>(receiver)) {
                tracked_ = true;
                receiverId_ = object->Id();
            }
        }
    }
    // For a receiver class without virtual functions GCC still compiles the member pointer's virtual
    // branch, which would read a vtable the object does not have, and warns about that dead path.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    template <class C>
    static R MemberThunk(void* receiver, const unsigned char* storage, Args... args) {
        R (C::*method)(Args...);
        std::memcpy(&method, storage, sizeof(method));
        return (static_cast<C*>(receiver)->*method)(std::forward<Args>(args)...);
    }
    template <class C>
    static R ConstMemberThunk(void* receiver, const unsigned char* storage, Args... args) {
        R (C::*method)(Args...) const;
        std::memcpy(&method, storage, sizeof(method));
        return (static_cast<const C*>(receiver)->*method)(std::forward<Args>(args)...);
    }
#pragma GCC diagnostic pop
    static R FunctionThunk(void* receiver, const unsigned char*, Args... args) {
        return (*static_cast<std::function<R(Args...)>*>(receiver))(std::forward<Args>(args)...);
    }

    void* receiver_ = nullptr;
    Thunk thunk_ = nullptr;
    unsigned char method_[16] = {};
    bool tracked_ = false;
    ObjectId receiverId_;
    std::shared_ptr<std::function<R(Args...)>> function_;
};

}  // namespace engine
