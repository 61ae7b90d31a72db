/*
 * Ties each object's lifetime to a slot in one global table: construction claims a slot and its
 * id, destruction gives the slot back. Destroy hands the id to the current Application, or
 * destroys at once when there is none. DestroyImmediate goes through the virtual DestroyNow, so
 * the subclass decides how it is taken apart.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/ref.h"

namespace engine {

namespace detail {
std::vector<ObjectSlot> objectSlots;

[[noreturn]] void ThrowNoneRef(const std::type_info& type) {
    throw NullReferenceError("the " + ShortTypeName(type) + " referenced here is none or was destroyed");
}
}  // namespace detail

Object* Object::Find(ObjectId id) { return detail::FindObject(id); }

class ObjectTable {
public:
    static ObjectId Allocate(Object* object) {
        auto& slots = detail::objectSlots;
        uint32_t index;
        if (!freeList().empty()) {
            index = freeList().back();
            freeList().pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        slots[index].object = object;
        return ObjectId{index, slots[index].generation};
    }
    static void Release(ObjectId id) {
        auto& slot = detail::objectSlots[id.index];
        slot.object = nullptr;
        // Generation 0 means none, so a counter that wraps past 0xFFFFFFFF skips to 1.
        if (++slot.generation == 0) slot.generation = 1;
        freeList().push_back(id.index);
    }

private:
    static std::vector<uint32_t>& freeList() {
        static std::vector<uint32_t> list;
        return list;
    }
};

Object::Object() : id_(ObjectTable::Allocate(this)) {}

// Runs after the derived destructors, so the slot still points at this object while they execute.
Object::~Object() { ObjectTable::Release(id_); }

std::string Object::DisplayName() const { return TypeName(); }

std::string Object::TypeName() const { return ShortTypeName(typeid(*this)); }

void Object::Destroy(Object* object) {
    if (!object || object->destroyScheduled_) return;
    if (Application* app = Application::Current()) {
        // Set before queueing, so a repeated Destroy returns early instead of scheduling the
        // object twice.
        object->destroyScheduled_ = true;
        app->ScheduleDestroy(object->Id());
    } else {
        DestroyImmediate(object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    object->DestroyNow();
}

// The base version refuses by throwing; a subclass that may be destroyed has to override it.
void Object::DestroyNow() {
    throw InvalidOperationError("'" + DisplayName() + "' (" + TypeName() +
                                ") is owned by the engine for the whole run and cannot be destroyed");
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Must follow the template cut: "a::Box<b::Item>" becomes "a::Box", then "Box"; searching for
    // the last "::" first would leave "Item>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace engine
