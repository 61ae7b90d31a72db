// While a window draws, memory freed at the top of the heap stays there for reuse: the CPU rasteriser
// allocates and frees megabytes of binning blocks every frame, and handing them back to the system
// had them faulted in and zeroed again every frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gl_scene_fixture.h"

namespace {

class WindowHeapTest : public render_gl_test::GlSceneTest {};

TEST_F(WindowHeapTest, BlocksFreedAtTheTopOfTheHeapAreKeptWhileAWindowIsOpen) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator replaces the C library's";
#elif defined(__GLIBC__)
    // As the rasteriser's are: 64 KB each, below the size the allocator maps on its own, 8 MB in all.
    constexpr size_t kBlock = 64 * 1024;
    constexpr int kBlocks = 128;
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        void* block = std::malloc(kBlock);
        ASSERT_NE(block, nullptr);
        static_cast<volatile char*>(block)[0] = 1;
        blocks.push_back(block);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    // Kept at the top of the heap, to be handed out again, not trimmed away.
    EXPECT_GE(mallinfo2().keepcost, kBlock * kBlocks / 2);
#else
    GTEST_SKIP() << "the C library has no such setting";
#endif
}

}  // namespace
