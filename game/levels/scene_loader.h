#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace Vorn::Utility {

// A stand-alone scene starter: before its first frame it replaces every loaded scene with the entry of
// `sceneNames` that the saved level counter picks.
class SceneLoader : public engine::Behaviour {
public:
    std::vector<std::string> sceneNames;

protected:
    void Start() override;
};

}  // namespace Vorn::Utility
