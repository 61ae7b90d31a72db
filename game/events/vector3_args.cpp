/*
 * Copies input axis values between a reusable event record, engine vectors and JSON; the cached
 * vector is left out of the JSON.
 */
#include "game/events/vector3_args.h"

#include <nlohmann/json.hpp>

namespace Vorn::Managers::Events {

void Vector3Args::WriteFields(nlohmann::json& out) const {
    out["x"] = x;
    out["y"] = y;
    out["z"] = z;
}

void Vector3Args::FromVector(const engine::Vec3& vector) {
    x = vector.x;
    y = vector.y;
    z = vector.z;
}

void Vector3Args::Reset() {
    x = 0;
    y = 0;
    z = 0;
}

engine::Vec3 Vector3Args::ToVector() {
    // The cache is refreshed only here, so it can lag behind x, y and z after they change.
    toVector3 = engine::Vec3(x, y, z);
    return toVector3;
}

}  // namespace Vorn::Managers::Events
