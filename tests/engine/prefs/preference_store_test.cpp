/*
 * Checks the preference store, which keeps typed values under text keys in an SQLite file and
 * answers reads from a cache. Most tests write through the store, then read twice: at once, which
 * shows the cache, and after Reopen, which shows what reached the file. A second raw connection
 * looks at the rows directly, or plants triggers and odd rows to make the store fail. Throughout,
 * cache and file have to agree, also after a write that was refused.
 */
#include "engine/prefs/preference_store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "prefs_test_support.h"

namespace engine {
namespace {

using prefs_test::RawDb;
using prefs_test::TempDir;

class PreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override { store = PreferenceStore::Open(dir.path()); }
    // Drops the old store first: assigning straight away would open the new one while the old
    // connection still exists. The new store starts without the old cache, so what it returns was
    // read from the file.
    void Reopen() {
        store.reset();
        store = PreferenceStore::Open(dir.path());
    }
    std::filesystem::path File() const { return dir.path() / PreferenceStore::kFileName; }

    // Declared before the store and so destroyed after it: the database is closed before its
    // folder goes.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(PreferenceStoreTest, OpensAFreshStoreInTheDataFolderWithTheExpectedTable) {
    TempDir parent;
    LogCapture log;
    // Neither folder exists yet, so opening has to create both levels.
    auto nested = PreferenceStore::Open(parent.path() / "a" / "b");
    EXPECT_EQ(nested->path(), parent.path() / "a" / "b" / "prefs.sqlite");
    EXPECT_TRUE(std::filesystem::is_regular_file(nested->path()));
    EXPECT_FALSE(log.Contains("", LogLevel::Warning));

    RawDb raw(nested->path());
    // The WAL mode is recorded in the database file, which is why another connection sees it too.
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    // SQLite keeps the text of the CREATE statement, so this fixes the table's columns and checks
    // to the letter.
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN "
              "('int','float','string')), value NOT NULL)");
}

TEST_F(PreferenceStoreTest, IntsSurviveReopening) {
    const std::vector<int32_t> values = {
        0, -1, 1, 42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (size_t i = 0; i < values.size(); ++i) store->SetInt(fmt::format("int{}", i), values[i]);
    Reopen();
    for (size_t i = 0; i < values.size(); ++i) {
        // The default of 7 is not among the values, so a lost entry can't pass for a stored one.
        EXPECT_EQ(store->GetInt(fmt::format("int{}", i), 7), values[i]) << i;
    }
}

TEST_F(PreferenceStoreTest, FloatsComeBackBitForBit) {
    const std::vector<float> values = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       123456.789f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < values.size(); ++i) store->SetFloat(fmt::format("f{}", i), values[i]);
    // The first pass reads the cache, the second what came back from the file.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < values.size(); ++i) {
            float got = store->GetFloat(fmt::format("f{}", i), 99.0f);
            // Compares the bits, because -0.0 == 0.0 would hide a lost sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(values[i]))
                << "value " << values[i] << (pass ? " after reopening" : " from the cache");
        }
        Reopen();
    }
}

// SQLite turns a NaN bound as a number into NULL, which the NOT NULL column would refuse. It is
// therefore written as text, and the type column has to say that it is a float.
TEST_F(PreferenceStoreTest, NaNIsKeptAsAFloat) {
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("negative nan", -std::numeric_limits<float>::quiet_NaN());
    Reopen();
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_TRUE(std::isnan(store->GetFloat("negative nan", 1.0f)));
    EXPECT_EQ(store->GetString("nan", "default"), "default")
        << "it is a float, not the text it is written as";
    RawDb raw(File());
    EXPECT_EQ(raw.Row("nan")->type, "float");
}

TEST_F(PreferenceStoreTest, StringsSurviveReopening) {
    store->SetString("name", "Racer One");
    store->SetString("long", std::string(100000, 'x'));
    Reopen();
    EXPECT_EQ(store->GetString("name"), "Racer One");
    EXPECT_EQ(store->GetString("long"), std::string(100000, 'x'));
}

// No conversion takes place, not even where one would work: the string "12" does not read as the
// int 12. HasKey, in contrast, doesn't care about the type.
TEST_F(PreferenceStoreTest, AGetOfAnotherTypeGivesTheDefault) {
    store->SetInt("int", 5);
    store->SetFloat("float", 2.5f);
    store->SetString("string", "12");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(store->HasKey("int"));
        EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("int", "d"), "d");
        EXPECT_EQ(store->GetInt("float", -1), -1);
        EXPECT_EQ(store->GetString("float", "d"), "d");
        EXPECT_EQ(store->GetInt("string", -1), -1);
        EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);
        EXPECT_EQ(store->GetInt("missing", -1), -1);
        EXPECT_FALSE(store->HasKey("missing"));
        Reopen();
    }
}

TEST_F(PreferenceStoreTest, ASetReplacesAValueOfAnyType) {
    store->SetInt("k", 1);
    store->SetString("k", "now text");
    EXPECT_EQ(store->GetInt("k", 9), 9);
    Reopen();
    EXPECT_EQ(store->GetString("k"), "now text");
    store->SetFloat("k", 0.5f);
    Reopen();
    EXPECT_EQ(store->GetFloat("k"), 0.5f);
    // The key is the primary key, so three sets of different types leave one row, not three.
    EXPECT_EQ(RawDb(File()).Text("SELECT count(*) FROM prefs"), "1");
}

TEST_F(PreferenceStoreTest, KeysAndTextsAreStoredVerbatim) {
    // Quotes, semicolons, comment marks and parameter markers would break or change a statement if
    // keys were pasted into the SQL. Line breaks, text beyond ASCII and the empty key have to come
    // through as well.
    const std::vector<std::string> texts = {
        "'); DROP TABLE prefs;--",
        "\"); DELETE FROM prefs; --",
        "' OR '1'='1",
        "a;b;c; ;",
        "it's \"quoted\" `twice`",
        "%s %d {} \\ \\0 ?1 :name @x $y",
        "line\nbreak\ttab\r",
        "Stra\u00dfe \u65e5\u672c \U0001F3CE",
        "",
    };
    // The suffix makes each value differ from its key, so a mix-up of the two columns would show.
    for (const auto& text : texts) store->SetString(text, text + "|value");
    Reopen();
    RawDb raw(File());
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), std::to_string(texts.size()));
    for (const auto& text : texts) {
        EXPECT_TRUE(store->HasKey(text)) << text;
        EXPECT_EQ(store->GetString(text), text + "|value");
        auto row = raw.Row(text);
        ASSERT_TRUE(row) << text;
        EXPECT_EQ(row->valueText, text + "|value");
    }
}

TEST_F(PreferenceStoreTest, AnEmptyViewIsAnEmptyKeyAndAnEmptyText) {
    // An empty view may carry a null pointer, which SQLite would store as NULL.
    store->SetString(std::string_view{}, std::string_view{});
    store->SetString("empty", std::string_view{});
    Reopen();
    EXPECT_TRUE(store->HasKey(""));
    // Getting "" instead of the default proves that the entry was found and is empty, rather than
    // absent.
    EXPECT_EQ(store->GetString("", "default"), "");
    EXPECT_EQ(store->GetString("empty", "default"), "");
}

// Another connection sees committed data alone, so each write must be complete when the call
// returns, not merely cached or waiting in an open transaction.
TEST_F(PreferenceStoreTest, ASecondConnectionSeesEachWriteAtOnce) {
    RawDb raw(File());
    store->SetInt("int", -7);
    auto row = raw.Row("int");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type, "int");
    EXPECT_EQ(row->valueType, SQLITE_INTEGER);
    EXPECT_EQ(row->valueText, "-7");

    store->SetFloat("float", 0.1f);
    row = raw.Row("float");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type, "float");
    EXPECT_EQ(row->valueType, SQLITE_FLOAT);
    // The float is widened, not rounded again: 0.1f is stored as about 0.100000001490, which
    // differs from the double 0.1.
    EXPECT_EQ(row->valueReal, static_cast<double>(0.1f));

    store->SetString("string", "hello");
    row = raw.Row("string");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type, "string");
    EXPECT_EQ(row->valueType, SQLITE_TEXT);
    EXPECT_EQ(row->valueText, "hello");

    store->DeleteKey("int");
    EXPECT_FALSE(raw.Row("int"));
    store->DeleteAll();
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");
}

TEST_F(PreferenceStoreTest, DeletesSurviveReopening) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that isn't there is no error.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("a"));
    Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    Reopen();
    EXPECT_FALSE(store->HasKey("b"));
    // Clearing the store removes the rows but leaves it ready for new ones.
    store->SetInt("b", 3);
    EXPECT_EQ(store->GetInt("b"), 3);
}

TEST_F(PreferenceStoreTest, AFailedWriteThrowsLogsAndLeavesTheStoreAsItWas) {
    store->SetInt("kept", 1);
    RawDb raw(File());
    // Triggers planted from outside make the database itself refuse the writes. The insert trigger
    // also fires for a key that already exists, so replacing a value fails too.
    raw.Exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
    raw.Exec("CREATE TRIGGER refuse_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        LogCapture log;
        EXPECT_THROW(store->SetInt("kept", 2), InvalidOperationError);
        EXPECT_THROW(store->SetString("new", "x"), InvalidOperationError);
        EXPECT_THROW(store->DeleteKey("kept"), InvalidOperationError);
        // The delete trigger fires per row, so this needs the row 'kept' to still be there after
        // the refused delete above.
        EXPECT_THROW(store->DeleteAll(), InvalidOperationError);
        EXPECT_TRUE(log.Contains("Could not save the preference 'kept'", LogLevel::Error));
        EXPECT_TRUE(log.Contains("refused", LogLevel::Error));
        EXPECT_TRUE(log.Contains("Could not delete all preferences", LogLevel::Error));
    }
    // The cache must not run ahead of the file: 'kept' still reads 1, not the 2 that was refused,
    // and 'new' never came into being.
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("new"));

    raw.Exec("DROP TRIGGER refuse_insert");
    raw.Exec("DROP TRIGGER refuse_delete");
    // With the triggers gone the same store works again, so a failure leaves nothing stuck in it.
    store->SetInt("kept", 3);
    Reopen();
    EXPECT_EQ(store->GetInt("kept"), 3);
}

// Values that belong together, like a chapter and the level within it, must not be saved by
// halves: chapter 2 with the old level 0 would be a state that was never set.
TEST_F(PreferenceStoreTest, SeveralIntsAreSavedTogetherOrNotAtAll) {
    store->SetInt("Chapter", 0);
    store->SetInt("ChapterLevel", 4);
    store->SetInts({{"Chapter", 1}, {"ChapterLevel", 0}});
    EXPECT_EQ(store->GetInt("Chapter", -1), 1);
    EXPECT_EQ(store->GetInt("ChapterLevel", -1), 0);
    Reopen();
    EXPECT_EQ(store->GetInt("Chapter", -1), 1);
    EXPECT_EQ(store->GetInt("ChapterLevel", -1), 0);

    // The second write is refused after the first has gone through: the first must not stay.
    RawDb raw(File());
    // The condition lets 'Chapter' through and stops 'ChapterLevel', so the failure comes in the
    // middle of the group.
    raw.Exec("CREATE TRIGGER refuse_station BEFORE INSERT ON prefs WHEN NEW.key = 'ChapterLevel' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        LogCapture log;
        EXPECT_THROW(store->SetInts({{"Chapter", 2}, {"ChapterLevel", 3}}), InvalidOperationError);
        EXPECT_TRUE(log.Contains("Could not save the preference 'ChapterLevel'", LogLevel::Error));
    }
    // Checked in the cache and then, through the raw connection, in the file: both have to be back
    // at 1.
    EXPECT_EQ(store->GetInt("Chapter", -1), 1);
    EXPECT_EQ(store->GetInt("ChapterLevel", -1), 0);
    EXPECT_EQ(raw.Row("Chapter")->valueText, "1");
    raw.Exec("DROP TRIGGER refuse_station");
    // The same group goes through now, which shows that the failed attempt left no transaction
    // open.
    store->SetInts({{"Chapter", 2}, {"ChapterLevel", 3}});
    Reopen();
    EXPECT_EQ(store->GetInt("Chapter", -1), 2);
    EXPECT_EQ(store->GetInt("ChapterLevel", -1), 3);
}

TEST_F(PreferenceStoreTest, RowsItCannotReadAreSkippedWithAWarning) {
    // Closed while the rows are planted, so that the next open has to load them.
    store.reset();
    {
        RawDb raw(File());
        // The table checks the type name but not that the value fits it, so these rows are
        // accepted. 1099511627776 is 2^40, beyond a 32-bit int, and 1e300 is beyond the largest
        // float of about 3.4e38. The value column has no declared type, so the number 12 stays a
        // number under 'string'. The integer 3 under 'float' is fine, as it can be read as 3.0.
        raw.Exec(
            "INSERT INTO prefs VALUES('text in int', 'int', 'abc'), ('wide int', 'int', 1099511627776), "
            "('huge float', 'float', 1e300), ('word float', 'float', 'word'), "
            "('number string', 'string', 12), ('int float', 'float', 3), ('good', 'int', 5)");
    }
    // Set up before the reopening, because the warnings come while the rows are loaded.
    LogCapture log;
    Reopen();
    for (const char* key : {"text in int", "wide int", "huge float", "word float", "number string"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(std::string("'") + key + "'", LogLevel::Warning)) << key;
    }
    EXPECT_EQ(store->GetFloat("int float"), 3.0f);
    EXPECT_EQ(store->GetInt("good"), 5);
    // A skipped row is still in the file and holds its key, so the set has to replace it rather
    // than fail on the duplicate.
    store->SetString("text in int", "fixed");
    Reopen();
    EXPECT_EQ(store->GetString("text in int"), "fixed");
}

// The same calls without a file: the path is empty, and the values last as long as the store
// object.
TEST(PreferenceStoreInMemory, WorksWithoutAFile) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_TRUE(store->path().empty());
    store->SetInt("i", 4);
    store->SetFloat("f", std::numeric_limits<float>::infinity());
    store->SetString("s", "x");
    EXPECT_EQ(store->GetInt("i"), 4);
    EXPECT_EQ(store->GetFloat("f"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetString("s"), "x");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("i"));
}

}  // namespace
}  // namespace engine
