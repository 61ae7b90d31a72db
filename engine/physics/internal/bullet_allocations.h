#pragma once
// Routes the simulation library's heap allocations through a counter, so that benchmarks can hold the
// steady simulation to no allocation at all. Installed before the first Bullet object is made.
#include <cstdint>

namespace engine::detail {

void InstallAllocationCounter();
uint64_t BulletAllocations();

}  // namespace engine::detail
