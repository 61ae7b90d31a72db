// The resting copies of a kind: oldest first, through any number of turns, in storage that stops growing.
#include "game/pooling/pool_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace Vorn::Managers::Pool {
namespace {

class PoolQueueTest : public ::testing::Test {
protected:
    PoolQueueTest() {
        engine::SceneManager::Register("QueueScene", "", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("QueueScene");
        for (int i = 0; i < 6; ++i) copies.push_back(&engine::GameObject::Create("Copy"));
    }
    ~PoolQueueTest() override { app.Shutdown(); }

    std::vector<engine::GameObject*> Order(const PoolQueue& queue) const {
        std::vector<engine::GameObject*> order;
        for (const auto& ref : queue) order.push_back(ref.Get());
        return order;
    }

    engine::Application app;
    std::vector<engine::GameObject*> copies;
};

TEST_F(PoolQueueTest, TakingFromTheFrontAndGivingBackAtTheEndKeepsTheOrderAcrossTheWrap) {
    PoolQueue queue;
    queue.reserve(4);
    for (int i = 0; i < 4; ++i) queue.emplace_back(copies[size_t(i)]);
    // Many more turns than slots: the ring wraps again and again in the same storage.
    std::vector<engine::GameObject*> expected(copies.begin(), copies.begin() + 4);
    for (int turn = 0; turn < 37; ++turn) {
        engine::GameObject* taken = queue.front().Get();
        ASSERT_EQ(taken, expected.front()) << "turn " << turn;
        queue.pop_front();
        expected.erase(expected.begin());
        queue.push_back(taken);
        expected.push_back(taken);
        ASSERT_EQ(Order(queue), expected) << "turn " << turn;
        ASSERT_EQ(queue[1].Get(), expected[1]);
    }
    EXPECT_EQ(queue.capacity(), 4u);
}

TEST_F(PoolQueueTest, AFullRingGrowsKeepingItsOrderAndAnEmptyOneRefusesToHandOut) {
    PoolQueue queue;
    queue.reserve(3);
    for (int i = 0; i < 3; ++i) queue.emplace_back(copies[size_t(i)]);
    queue.pop_front();
    queue.push_back(copies[3]);  // wrapped: the oldest sits in the middle of the storage
    queue.push_back(copies[4]);  // full, so it grows
    queue.push_back(copies[5]);
    EXPECT_GE(queue.capacity(), 5u);
    EXPECT_EQ(Order(queue), (std::vector<engine::GameObject*>{copies[1], copies[2], copies[3], copies[4], copies[5]}));

    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.begin(), queue.end());
    EXPECT_THROW(queue.front(), engine::InvalidOperationError);
    EXPECT_THROW(queue.pop_front(), engine::InvalidOperationError);
    queue.push_back(copies[0]);
    EXPECT_EQ(queue.front().Get(), copies[0]);
}

}  // namespace
}  // namespace Vorn::Managers::Pool
