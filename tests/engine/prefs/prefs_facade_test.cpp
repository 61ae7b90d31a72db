/*
 * Checks that the static Prefs calls reach whichever store is installed and throw when there is
 * none. The installed store is state shared by the whole process, so each test has to leave it
 * empty for the next one.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "prefs_test_support.h"

namespace engine {
namespace {

class PrefsFacadeTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so no store leaks into the next test, which may expect
    // none.
    void TearDown() override { Prefs::Uninstall(); }
};

TEST_F(PrefsFacadeTest, EveryCallNeedsAnInstalledStore) {
    EXPECT_FALSE(Prefs::IsInstalled());
    EXPECT_THROW(Prefs::Current(), InvalidOperationError);
    EXPECT_THROW(Prefs::GetInt("k"), InvalidOperationError);
    EXPECT_THROW(Prefs::SetString("k", "v"), InvalidOperationError);
    EXPECT_THROW(Prefs::Install(nullptr), ArgumentError);
}

TEST_F(PrefsFacadeTest, ForwardsToTheInstalledStoreUntilUninstalled) {
    prefs_test::TempDir dir;
    Prefs::Install(PreferenceStore::Open(dir.path()));
    Prefs::SetInt("i", 3);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "text");
    EXPECT_EQ(Prefs::Current().path(), dir.path() / "prefs.sqlite");
    EXPECT_EQ(Prefs::GetInt("i"), 3);
    EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(Prefs::GetString("s"), "text");
    // "s" holds a string, so reading it as an int yields the caller's default of 8.
    EXPECT_EQ(Prefs::GetInt("s", 8), 8);
    Prefs::DeleteKey("i");
    EXPECT_FALSE(Prefs::HasKey("i"));

    Prefs::Install(PreferenceStore::OpenInMemory());
    EXPECT_FALSE(Prefs::HasKey("s")) << "the new store replaced the old one";
    Prefs::Uninstall();
    EXPECT_THROW(Prefs::HasKey("s"), InvalidOperationError);

    // Opening the folder again shows the text reached the disk and outlived both the replacement
    // and the uninstall.
    EXPECT_EQ(PreferenceStore::Open(dir.path())->GetString("s"), "text");
}

}  // namespace
}  // namespace engine
