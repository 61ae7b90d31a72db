#pragma once
#include "engine/core/behaviour.h"

// Marks a car as an opponent; it has no behaviour of its own.
class AIController : public engine::Behaviour {};
