#pragma once
#include "engine/core/behaviour.h"

// Marks the root of a level's objects: the level's initialisation pass starts here.
class LevelInitializableCheck : public engine::Behaviour {
public:
    // Initialises the active IInitializable objects below, in hierarchy order.
    void LevelInitialized();
};
