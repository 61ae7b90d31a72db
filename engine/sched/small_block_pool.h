#pragma once
// Memory for the small things that scheduled work is made of: a coroutine's frame, a tween's value.
// They are made when a moment of play asks for them (a canister taken, a panel opened) and gone a
// second later, so each block goes back to a free list of its size class and the next one made reuses
// it: once the classes hold a few blocks, starting work allocates nothing from the heap. Each class
// starts with a few blocks so that even the first uses in a race find one. Larger blocks go to the
// heap as usual. Safe from any thread.
#include <cstddef>

namespace engine::detail {

class SmallBlockPool {
public:
    // Blocks up to this many bytes come from the pool.
    static constexpr size_t kLargestBlock = 1024;

    static void* Allocate(size_t bytes);
    // `bytes` is the size asked of Allocate for this block.
    static void Free(void* block, size_t bytes) noexcept;

    // Blocks in the free list of the class that serves `bytes` (for tests and benchmarks).
    static size_t FreeBlocks(size_t bytes);
};

}  // namespace engine::detail
