/*
 * Checks the pool that hands out small memory blocks by size class, first directly and then
 * through the coroutines and tweens that use it. The free lists are static and shared by the whole
 * process, so the tests compare counts with one taken at their own start instead of expecting
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/sched/coroutines.h"
#include "engine/sched/small_block_pool.h"
#include "engine/sched/tweens.h"
#include "sched_test_support.h"

namespace engine {
namespace {

using detail::SmallBlockPool;
using testing::SchedulerTest;

// Adds up one count per class. The classes double in size from 64 bytes, so asking once for each
// power of two counts no class twice.
size_t FreeInAllClasses() {
    size_t total = 0;
    for (size_t bytes = 64; bytes <= SmallBlockPool::kLargestBlock; bytes *= 2) {
        total += SmallBlockPool::FreeBlocks(bytes);
    }
    return total;
}

TEST(SmallBlockPool, AFreedBlockIsTheNextOneOfItsClass) {
    void* first = SmallBlockPool::Allocate(100);
    // Taken after the allocation, so the count does not include the block that is about to be
    // freed.
    const size_t free = SmallBlockPool::FreeBlocks(100);
    SmallBlockPool::Free(first, 100);
    EXPECT_EQ(SmallBlockPool::FreeBlocks(100), free + 1);
    // 65..128 bytes share a class.
    void* again = SmallBlockPool::Allocate(128);
    // The block freed last is handed out first, even for a different size, as long as both sizes
    // fall in the same class.
    EXPECT_EQ(again, first);
    SmallBlockPool::Free(again, 128);
}

TEST(SmallBlockPool, MoreBlocksThanItHeldAreMadeAndAllComeBack) {
    const size_t free = SmallBlockPool::FreeBlocks(200);
    std::vector<void*> blocks;
    // Takes every free block of the class and then ten more, which the pool has to make.
    for (size_t i = 0; i < free + 10; ++i) blocks.push_back(SmallBlockPool::Allocate(200));
    EXPECT_EQ(SmallBlockPool::FreeBlocks(200), 0u);
    for (void* block : blocks) SmallBlockPool::Free(block, 200);
    // The ten extra blocks stay in the pool after they are freed, so the class ends up larger than
    // before.
    EXPECT_EQ(SmallBlockPool::FreeBlocks(200), free + 10);
}

// One byte above the largest class bypasses the free lists both ways. Free is given the size
// again, since that is how it knows where the block belongs.
TEST(SmallBlockPool, LargeBlocksGoToTheHeap) {
    const size_t free = FreeInAllClasses();
    void* large = SmallBlockPool::Allocate(SmallBlockPool::kLargestBlock + 1);
    EXPECT_EQ(FreeInAllClasses(), free);
    SmallBlockPool::Free(large, SmallBlockPool::kLargestBlock + 1);
    EXPECT_EQ(FreeInAllClasses(), free);
    EXPECT_EQ(SmallBlockPool::FreeBlocks(SmallBlockPool::kLargestBlock + 1), 0u);
}

class PooledWork : public SchedulerTest {};

// Holds a reference, not a copy, so the counter must outlive the coroutine.
Coroutine WaitASecond(int& resumed) {
    co_await WaitForSeconds{1.0f};
    ++resumed;
}

TEST_F(PooledWork, ACoroutineAndATweenTakeTheirMemoryFromThePoolAndGiveItBack) {
    auto& owner = MakeProbe();
    // Anything the scene's first frame makes is made before the count is taken.
    app.RunFrame();
    const size_t free = FreeInAllClasses();
    int resumed = 0;
    float value = 0.0f;
    StartCoroutine(owner, WaitASecond(resumed));
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    // One block for the coroutine and one for the tween. This relies on free blocks being at hand,
    // because a newly made block would not lower the count.
    EXPECT_EQ(FreeInAllClasses(), free - 2);
    // Long enough for both: the tween ends after 30 frames and the coroutine wakes after 60.
    app.RunFrames(90);
    EXPECT_EQ(resumed, 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    // Ended work gives its blocks back once its record is recycled.
    app.RunFrames(2);
    EXPECT_EQ(FreeInAllClasses(), free);
}

}  // namespace
}  // namespace engine
