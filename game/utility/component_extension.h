#pragma once
// ComponentExtension: the components of a kind below a component's object, without the first one
// found (the object's own, when it has one).
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Vorn::Extensions {

class ComponentExtension {
public:
    // The T on the component's object and its active descendants, in hierarchy order, less the first.
    // Finding no T at all is an ArgumentError: there is no first one to leave out.
    template <class T>
    static std::vector<T*> GetComponentsInChildrensWithoutParent(const engine::Component& component) {
        std::vector<T*> found = component.GetComponentsInChildren<T>();
        if (found.empty()) {
            throw engine::ArgumentError("ComponentExtension.GetComponentsInChildrensWithoutParent: no " +
                                        engine::ShortTypeName(typeid(T)) + " on '" +
                                        component.gameObject().name() + "' or below it");
        }
        found.erase(found.begin());
        return found;
    }
};

}  // namespace Vorn::Extensions
