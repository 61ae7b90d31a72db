#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/world_text.h"

// The small label above an opponent's car that shows its place.
class AICarCanvas : public engine::Behaviour {
public:
    engine::Ref<engine::WorldText> carPlacementText;

    void ChangeCarPlacementText(const std::string& placement);
};
