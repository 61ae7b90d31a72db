/*
 * Pins the key names, the defaults and the switch encoding that stored settings depend on. Names
 * and defaults are compared with literals, while the switch rule is checked both on the bare
 * number, through IsSwitchOn, and through a round trip in a preference store. The switch fixture
 * installs a new in-memory store before each of its tests and uninstalls it afterwards, so no
 * value carries over between cases.
 */
#include "game/services/pref_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/prefs/prefs.h"

namespace {

namespace PrefKeys = Vellox::PrefKeys;

// These names and meanings are on players' devices: changing one loses their progress or settings.
TEST(PrefKeysTest, KeepTheirPersistedNamesAndDefaults) {
    EXPECT_EQ(PrefKeys::kLevel, "Level");
    EXPECT_EQ(PrefKeys::kLevelList, "LevelList");
    EXPECT_EQ(PrefKeys::kChapter, "Chapter");
    EXPECT_EQ(PrefKeys::kChapterLevel, "ChapterLevel");
    EXPECT_EQ(PrefKeys::kSoundFxState, "SoundFxState");
    EXPECT_EQ(PrefKeys::kMusicState, "MusicState");
    EXPECT_EQ(PrefKeys::kVibrationState, "VibrationState");
    EXPECT_EQ(PrefKeys::kLevelDefault, 0);
    EXPECT_EQ(PrefKeys::kCurrencyDefault, 0);
    // The three switch defaults are checked by meaning rather than by number: a switch nobody has
    // touched must count as on.
    EXPECT_TRUE(PrefKeys::IsSwitchOn(PrefKeys::kSoundFxStateDefault));
    EXPECT_TRUE(PrefKeys::IsSwitchOn(PrefKeys::kMusicStateDefault));
    EXPECT_TRUE(PrefKeys::IsSwitchOn(PrefKeys::kVibrationStateDefault));
}

TEST(PrefKeysTest, CurrencyKeysAppendTheDecimalIdWithoutSeparator) {
    EXPECT_EQ(PrefKeys::CurrencyKey(0), "Currency0");
    EXPECT_EQ(PrefKeys::CurrencyKey(12), "Currency12");
    // The minus sign becomes part of the key, so id -3 does not share a key with id 3.
    EXPECT_EQ(PrefKeys::CurrencyKey(-3), "Currency-3");
}

struct SwitchCase {
    int32_t stored;
    bool on;
};

// The plain TEST_F further down shares this fixture. It must not call GetParam, which has no value
// outside a parameterised test.
class SwitchTest : public ::testing::TestWithParam<SwitchCase> {
protected:
    void SetUp() override { engine::Prefs::Install(engine::PreferenceStore::OpenInMemory()); }
    void TearDown() override { engine::Prefs::Uninstall(); }
};

TEST_P(SwitchTest, IsOnOnlyWhenItHoldsExactlyOne) {
    EXPECT_EQ(PrefKeys::IsSwitchOn(GetParam().stored), GetParam().on);
    // Stored with the raw SetInt because WriteSwitch takes a bool and could not put 2 or -1 in the
    // store.
    engine::Prefs::SetInt(PrefKeys::kMusicState, GetParam().stored);
    EXPECT_EQ(PrefKeys::ReadSwitch(PrefKeys::kMusicState), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchTest,
                         ::testing::Values(SwitchCase{1, true}, SwitchCase{0, false}, SwitchCase{2, false},
                                           SwitchCase{-1, false}));

TEST_F(SwitchTest, AnAbsentSwitchIsOnAndWritesStoreOneOrZero) {
    EXPECT_TRUE(PrefKeys::ReadSwitch(PrefKeys::kVibrationState));
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::kVibrationState)) << "reading writes nothing";
    PrefKeys::WriteSwitch(PrefKeys::kSoundFxState, false);
    // The fallback of -1 is a value WriteSwitch does not store, so a lost write shows up as -1
    // instead of passing for 0.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::kSoundFxState, -1), 0);
    PrefKeys::WriteSwitch(PrefKeys::kSoundFxState, true);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::kSoundFxState, -1), 1);
}

}  // namespace
