#pragma once
// Vector3Args: the axis values of an input control. A control may send the same record on every raise
// and overwrite it in between, so a listener copies what it wants to keep.
#include "engine/core/math/types.h"
#include "game/events/event_args.h"

namespace Vorn::Managers::Events {

class Vector3Args : public EventArgs {
public:
    Vector3Args() = default;
    explicit Vector3Args(const engine::Vec3& vector) : x(vector.x), y(vector.y), z(vector.z) {}
    Vector3Args(float x, float y, float z) : x(x), y(y), z(z) {}

    const char* KindName() const override { return "Vector3Args"; }
    void WriteFields(nlohmann::json& out) const override;

    void FromVector(const engine::Vec3& vector);
    // Zeroes x, y and z; the vector cached by the last ToVector() stays.
    void Reset();
    // Caches (x, y, z) in toVector3 and returns it.
    engine::Vec3 ToVector();

    float x = 0;
    float y = 0;
    float z = 0;
    engine::Vec3 toVector3{0.0f, 0.0f, 0.0f};
};

}  // namespace Vorn::Managers::Events
