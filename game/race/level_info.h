#pragma once
#include "engine/core/behaviour.h"

class AIDifficultySettings;

// The per-level settings: the level's difficulty and how far from the centre line the road reaches.
class LevelInfo : public engine::Behaviour {
public:
    ::AIDifficultySettings* AIDifficultySettings = nullptr;  // owned by the asset database
    float RoadWidths = 17.5f;
};
