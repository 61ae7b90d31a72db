#pragma once
// VornMathf: a clamped range remap and a nearest-object search.
#include <cstddef>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/math/types.h"
#include "engine/core/math/vector.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Vorn::Utility {

class VornMathf {
public:
    // Maps `currentValue` from x1..y1 onto x2..y2, clamped to the output range; an empty input range
    // (x1 == y1) gives x2. Note the order: input start, input end, output start, output end.
    static float Remap(float currentValue, float x1, float y1, float x2, float y2);

    // The entry whose object is nearest to `position`; of equally near ones, the earlier. An empty
    // list is an IndexError, a none entry a NullReferenceError.
    template <class T>
    static T* FindClosest(const engine::Vec3& position, const std::vector<T*>& objects) {
        return FindClosestOf(position, objects, [](T* entry) -> T& {
            if (!entry)
                throw engine::NullReferenceError("VornMathf.FindClosest: the list holds a none entry");
            return *entry;
        });
    }
    template <class T>
    static T* FindClosest(const engine::Vec3& position, const std::vector<engine::Ref<T>>& objects) {
        return FindClosestOf(position, objects,
                             [](const engine::Ref<T>& entry) -> T& { return entry.Checked(); });
    }

private:
    template <class List, class Deref>
    static auto* FindClosestOf(const engine::Vec3& position, const List& objects, Deref deref) {
        if (objects.empty()) throw engine::IndexError("VornMathf.FindClosest: the list is empty");
        auto* best = &deref(objects[0]);
        float bestDistance = engine::Vector3::Distance(best->transform().position(), position);
        for (size_t i = 1; i < objects.size(); ++i) {
            auto* candidate = &deref(objects[i]);
            const float distance = engine::Vector3::Distance(candidate->transform().position(), position);
            if (distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
        return best;
    }
};

}  // namespace Vorn::Utility
