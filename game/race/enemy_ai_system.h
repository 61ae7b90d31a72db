#pragma once
#include "engine/core/behaviour.h"
#include "game/core/initializable.h"

// The parent of every opponent of a level.
class EnemyAISystem : public engine::Behaviour, public IInitializable {
public:
    void Initialize() override {}
};
