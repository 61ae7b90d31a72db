/*
 * Checks the static Assets and Resources calls, which work on whichever database is currently
 * installed. Tests install one over a temporary folder, or none, and compare addresses to show
 * that both routes lead to the same objects. The installed database is shared by the whole
 * process, so the fixture removes it after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets_test_support.h"
#include "engine/assets/assets.h"
#include "engine/core/ref.h"

namespace engine {
namespace {

using assets_test::Difficulty;
using assets_test::TempAssets;

class AssetsFacadeTest : public testing::Test {
protected:
    // Runs before the members are destroyed, so the database goes before the folder it reads from.
    void TearDown() override { Assets::Install(nullptr); }
    TempAssets assets;
};

TEST_F(AssetsFacadeTest, WithoutADatabaseEveryUseIsAnInvalidOperation) {
    Assets::Install(nullptr);
    EXPECT_FALSE(Assets::IsInstalled());
    EXPECT_THROW(Assets::Current(), InvalidOperationError);
    EXPECT_THROW(Assets::Load<Difficulty>("resources/Difficulty/easy"), InvalidOperationError);
    EXPECT_THROW(Resources::LoadAll<Difficulty>("Difficulty"), InvalidOperationError);
}

TEST_F(AssetsFacadeTest, ResourcesAreTheResourcesFolderOfTheInstalledDatabase) {
    assets.Write("resources/Difficulty/easy", R"({"$type": "Difficulty", "label": "easy"})");
    assets.Write("resources/Difficulty/hard", R"({"$type": "Difficulty", "label": "hard"})");
    Assets::Install(std::make_unique<AssetDatabase>(assets.root()));
    ASSERT_TRUE(Assets::IsInstalled());

    Difficulty& easy = Resources::Load<Difficulty>("Difficulty/easy");
    EXPECT_EQ(&easy, &Assets::Load<Difficulty>("resources/Difficulty/easy"));
    // ElementsAre fixes the order as well as the contents: easy comes before hard.
    EXPECT_THAT(
        Resources::LoadAll<Difficulty>("Difficulty"),
        testing::ElementsAre(&easy, &Assets::Current().Load<Difficulty>("resources/Difficulty/hard")));

    // A new database starts over: its assets are read afresh.
    Ref<Difficulty> old(easy);
    // The reference 'easy' must not be used from here on, because its object goes with the first
    // database. Only 'old' can still be asked.
    Assets::Install(std::make_unique<AssetDatabase>(assets.root()));
    EXPECT_TRUE(old.IsNone()) << "the previous database's assets are gone";
    EXPECT_EQ(Resources::Load<Difficulty>("Difficulty/easy").label, "easy");
}

}  // namespace
}  // namespace engine
