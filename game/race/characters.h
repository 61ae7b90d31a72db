#pragma once
#include <cstdint>

// Who drives a car.
enum class Characters : int32_t { Enemy = 0, Player = 1 };
