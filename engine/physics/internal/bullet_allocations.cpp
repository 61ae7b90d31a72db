#include "engine/physics/internal/bullet_allocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace engine::detail {
namespace {

std::atomic<uint64_t> allocations{0};

void* CountedAlloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountedFree(void* memory) { std::free(memory); }

}  // namespace

void InstallAllocationCounter() {
    // Bullet's default allocator is malloc too, so memory from before the switch is freed correctly.
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountedAlloc, CountedFree);
        return true;
    }();
    (void)installed;
}

uint64_t BulletAllocations() { return allocations.load(std::memory_order_relaxed); }

}  // namespace engine::detail
