#pragma once
// VornBehaviour: a component that takes part in the priority pass run after every level load, in
// ascending order of its priorityLevel.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace Vorn::Managers::Game {

class VornBehaviour : public engine::Behaviour {
public:
    int32_t priorityLevel = 0;

    // The objects collected by the last priority pass.
    static inline std::vector<engine::Ref<VornBehaviour>> SceneMonos;
    static inline bool LoggingOn = false;

    virtual void OnSceneLoadComplete() = 0;

    // The priority pass over every VornBehaviour of the loaded scenes, inactive ones included.
    static void Initialize();
    static void setLog(bool logOn) { LoggingOn = logOn; }

    // The namespace-qualified class name, for the pass's trace ("Vorn.Managers.Scene.LevelTemplate").
    virtual std::string FullTypeName() const { return TypeName(); }
};

class VornBehaviourComparer {
public:
    int Compare(const VornBehaviour& x, const VornBehaviour& y) const {
        if (x.priorityLevel > y.priorityLevel) return 1;
        if (x.priorityLevel < y.priorityLevel) return -1;
        return 0;
    }
};

}  // namespace Vorn::Managers::Game
