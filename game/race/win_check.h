#pragma once
#include "engine/core/behaviour.h"

// The finish line: the player's car touching it ends the race, whatever its place.
class WinCheck : public engine::Behaviour {
public:
    bool playerContact = false;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
