/*
 * Exercises in-place shuffling, swapping and removal on vectors. The shuffle tests seed the
 * engine's shared random generator first, because the draws depend on that static state. They then
 * look at three things: the entries kept, the spread of orders and the generator state afterwards.
 * The swap and removal tests need no seed and compare the list after each call.
 */
#include "game/utility/list_extension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/random.h"

namespace {

using ::testing::ElementsAre;
using Vorn::Extensions::ListExtension;

TEST(ShuffleTest, KeepsEveryEntryExactlyOnceAndReturnsTheSameList) {
    engine::Random::InitState(7);
    std::vector<std::string> levels{"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string>& result = ListExtension::Shuffle(levels);
        // The returned reference must be the argument itself, so a call can be used inside an
        // expression, as the next test does.
        EXPECT_EQ(&result, &levels);
        // A copy is sorted so that the next round shuffles the already shuffled list.
        std::vector<std::string> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_THAT(sorted, ElementsAre("L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"));
    }
}

// Every order must be reachable and about equally likely; an off-by-one in the draw range reaches
// only the cyclic orders, or favours some.
TEST(ShuffleTest, GivesEveryOrderOfThreeAboutEquallyOften) {
    engine::Random::InitState(11);
    std::map<std::vector<int>, int> seen;
    constexpr int kRounds = 6000;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<int> list{1, 2, 3};
        ++seen[ListExtension::Shuffle(list)];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Each order is expected 1000 times. The standard deviation is about 29, so 120 leaves roughly
    // four deviations of room.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRounds / 6, 120);
}

TEST(ShuffleTest, ShortListsDrawNoRandomNumber) {
    engine::Random::InitState(3);
    const engine::RandomState before = engine::Random::GetState();
    std::vector<int> empty;
    std::vector<int> one{42};
    ListExtension::Shuffle(empty);
    ListExtension::Shuffle(one);
    // An unchanged state means that shuffling a list with nothing to reorder does not shift the
    // later draws of a seeded run.
    EXPECT_EQ(engine::Random::GetState(), before);
    EXPECT_THAT(one, ElementsAre(42));
}

TEST(ShuffleTest, RepeatsForTheSameSeed) {
    std::vector<int> a{1, 2, 3, 4, 5, 6};
    std::vector<int> b = a;
    engine::Random::InitState(99);
    ListExtension::Shuffle(a);
    engine::Random::InitState(99);
    ListExtension::Shuffle(b);
    EXPECT_EQ(a, b);
}

TEST(SwapTest, ExchangesTwoEntries) {
    std::vector<int> list{1, 2, 3};
    ListExtension::Swap(list, 0, 2);
    EXPECT_THAT(list, ElementsAre(3, 2, 1));
    // Swapping an entry with itself must leave it intact.
    ListExtension::Swap(list, 1, 1);
    EXPECT_THAT(list, ElementsAre(3, 2, 1));
}

TEST(SwapTest, AnIndexOutsideTheListIsAnIndexErrorAndChangesNothing) {
    std::vector<int> list{1, 2, 3};
    // The bad index is tried in either position, so both must be checked before anything is
    // written.
    EXPECT_THROW(ListExtension::Swap(list, 0, 3), engine::IndexError);
    EXPECT_THROW(ListExtension::Swap(list, -1, 1), engine::IndexError);
    EXPECT_THROW(ListExtension::Swap(list, 3, 0), engine::IndexError);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
}

TEST(VornRemoveTest, RemovesTheFirstEqualEntryAndReturnsWhatWasAskedFor) {
    std::vector<std::string> list{"a", "b", "a", "c"};
    EXPECT_EQ(ListExtension::Vorn_Remove(list, std::string("a")), "a");
    EXPECT_THAT(list, ElementsAre("b", "a", "c"));
    // A missing value leaves the list alone and still comes back, so the result does not tell
    // whether anything was removed.
    EXPECT_EQ(ListExtension::Vorn_Remove(list, std::string("z")), "z");
    EXPECT_THAT(list, ElementsAre("b", "a", "c"));
}

TEST(VornRemoveTest, CopesWithAnEntryOfTheListItself) {
    std::vector<std::string> list{"first", "second"};
    // The argument is an entry of the list being changed. Erasing it moves "second" into slot 0,
    // so a result read through a reference to that slot after the erase would be wrong.
    EXPECT_EQ(ListExtension::Vorn_Remove(list, list[0]), "first");
    EXPECT_THAT(list, ElementsAre("second"));
}

}  // namespace
