/*
 * Serves small memory blocks from one free list per power-of-two size class and passes larger
 * requests to the heap. The size picks the list both when a block is taken and when it comes back,
 * so Free must be given the size that Allocate was. A single process-wide Pool holds the lists
 * behind one mutex and fills them on first use.
 */
#include "engine/sched/small_block_pool.h"

#include <array>
#include <mutex>
#include <new>

namespace engine::detail {
namespace {

// 64, 128, 256, 512 and 1024 bytes.
constexpr size_t kClasses = 5;
constexpr size_t kSmallestBlock = 64;
// Blocks each class holds before its first use: more than a burst of work started in one moment.
constexpr size_t kFirstBlocks = 16;

// The link lies in the free block's own memory, so giving a block back overwrites its first bytes.
struct FreeBlock {
    FreeBlock* next;
};

// Rounds up to a class: 100 bytes is more than 64 but fits 128, giving index 1; 0 to 64 bytes give
// index 0.
size_t ClassOf(size_t bytes) {
    size_t index = 0;
    for (size_t size = kSmallestBlock; size < bytes; size *= 2) ++index;
    return index;
}

size_t BlockSize(size_t index) { return kSmallestBlock << index; }

class Pool {
public:
    void* Take(size_t index) {
        std::lock_guard lock(mutex_);
        if (!filled_) Fill();
        FreeBlock*& head = heads_[index];
        // An empty list falls back to a heap block of the whole class size, not of the size asked
        // for, because Give will later file it under this class for any request that fits.
        if (!head) return ::operator new(BlockSize(index));
        FreeBlock* block = head;
        head = block->next;
        --counts_[index];
        return block;
    }

    void Give(void* memory, size_t index) noexcept {
        std::lock_guard lock(mutex_);
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = heads_[index];
        heads_[index] = block;
        ++counts_[index];
    }

    size_t Count(size_t index) {
        std::lock_guard lock(mutex_);
        if (!filled_) Fill();
        return counts_[index];
    }

private:
    void Fill() {
        filled_ = true;
        for (size_t index = 0; index < kClasses; ++index) {
            for (size_t i = 0; i < kFirstBlocks; ++i) {
                auto* block = static_cast<FreeBlock*>(::operator new(BlockSize(index)));
                block->next = heads_[index];
                heads_[index] = block;
                ++counts_[index];
            }
        }
    }

    std::mutex mutex_;
    bool filled_ = false;
    std::array<FreeBlock*, kClasses> heads_{};
    std::array<size_t, kClasses> counts_{};
};

// Never destroyed: blocks may come back while statics are torn down at exit.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

}  // namespace

void* SmallBlockPool::Allocate(size_t bytes) {
    if (bytes > kLargestBlock) return ::operator new(bytes);
    return ThePool().Take(ClassOf(bytes));
}

void SmallBlockPool::Free(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    ThePool().Give(block, ClassOf(bytes));
}

size_t SmallBlockPool::FreeBlocks(size_t bytes) {
    if (bytes > kLargestBlock) return 0;
    return ThePool().Count(ClassOf(bytes));
}

}  // namespace engine::detail
