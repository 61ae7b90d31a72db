#pragma once
// Every engine object has a generational id: a slot index and the generation of that slot. When an
// object is destroyed its slot's generation moves on, so every id (and every Ref) that named it reads
// as none from then on, and the slot can be reused without old ids reaching the new occupant.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none; live slots start at generation 1

    bool IsNone() const { return generation == 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // A stable number for logs and ordering; unique among objects alive at the same time.
    uint64_t InstanceId() const { return (uint64_t(id_.generation) << 32) | id_.index; }
    // The name shown in logs; GameObjects and components report their object's name.
    virtual std::string DisplayName() const;
    // The unqualified class name ("PlayerSpeedController"), for logs.
    std::string TypeName() const;

    // Resolves an id to its live object, or nullptr when the id is none or stale.
    static Object* Find(ObjectId id);

    // Deferred destruction at the end of the frame (a no-op on none).
    static void Destroy(Object* object);
    // Immediate destruction.
    static void DestroyImmediate(Object* object);

    // True once Destroy was asked for (the object still works until the end of the frame).
    bool IsDestroyScheduled() const { return destroyScheduled_; }

protected:
    // Subclasses that are owned by something else (a GameObject owns its components) implement how
    // they are taken apart; the default deletes the object.
    virtual void DestroyNow();

private:
    friend class ObjectTable;
    friend class Application;
    ObjectId id_;
    bool destroyScheduled_ = false;
};

// Strips namespaces and template arguments from a demangled type name.
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
