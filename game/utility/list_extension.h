#pragma once
// ListExtension: shuffling, swapping and removal on growable lists.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/random.h"

namespace Vorn::Extensions {

class ListExtension {
public:
    // Shuffles in place (Fisher-Yates from the back, drawing from the engine's random stream) and
    // returns the same list. Lists of 0 or 1 entries draw nothing.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 1;) {
            const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
            SwapAt(list, i, k);
        }
        return list;
    }

    // Exchanges two entries; an index outside the list is an IndexError and leaves the list as it was.
    template <class T>
    static void Swap(std::vector<T>& list, int32_t indexA, int32_t indexB) {
        CheckIndex(list.size(), indexA);
        CheckIndex(list.size(), indexB);
        SwapAt(list, static_cast<size_t>(indexA), static_cast<size_t>(indexB));
    }

    // Removes the first entry equal to `objToRemove`, if there is one, and returns `objToRemove`.
    template <class T>
    static T Vorn_Remove(std::vector<T>& list, const T& objToRemove) {
        // A copy first: `objToRemove` may be the very entry that is erased.
        T removed = objToRemove;
        auto it = std::find(list.begin(), list.end(), removed);
        if (it != list.end()) list.erase(it);
        return removed;
    }

private:
    static void CheckIndex(size_t count, int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= count) {
            throw engine::IndexError(
                fmt::format("ListExtension.Swap: index {} is outside a list of {}", index, count));
        }
    }
    template <class T>
    static void SwapAt(std::vector<T>& list, size_t a, size_t b) {
        using std::swap;
        swap(list[a], list[b]);
    }
};

}  // namespace Vorn::Extensions
