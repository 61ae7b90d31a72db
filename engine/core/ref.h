#pragma once
// Ref<T>: a checked handle to an engine object. It never keeps its object alive and never dangles:
// once the object is destroyed the handle reads as none, and using a none handle throws
// NullReferenceError instead of touching freed memory.
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/errors.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The slot table behind every id; read directly so that resolving a handle is two loads.
extern std::vector<ObjectSlot> objectSlots;

inline Object* FindObject(ObjectId id) {
    if (id.index >= objectSlots.size()) return nullptr;
    const ObjectSlot& slot = objectSlots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

[[noreturn]] void ThrowNoneRef(const std::type_info& type);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? IdOf(object) : ObjectId{}) {}
    Ref(T& object) : id_(IdOf(&object)) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    // The object, or nullptr when none.
    T* Get() const {
        Object* object = detail::FindObject(id_);
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    // The object; throws NullReferenceError when none.
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    T& Checked() const {
        T* object = Get();
        if (!object) detail::ThrowNoneRef(typeid(T));
        return *object;
    }

    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    // The same object seen as another type, or none when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Handles are equal when they name the same object; all none handles are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == nullptr ? other.Get() == nullptr : id_ == other.Id();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    static ObjectId IdOf(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(object)->Id();
        } else {
            auto* asObject = dynamic_cast<const Object*>(object);
            return asObject ? asObject->Id() : ObjectId{};
        }
    }
    ObjectId id_;
};

}  // namespace engine
