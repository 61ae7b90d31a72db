/*
 * Checks how JSON files become shared objects: one instance per asset name, with references
 * between files loaded through the same cache. Tests write small files into a temporary folder,
 * load them through the database and compare addresses, fields or error texts. Those texts are
 * mostly compared whole, including the file and the path of the faulty field, so a change of
 * wording in the database breaks tests here. A load that fails leaves the name free to be read
 * again, which several tests use to rewrite a file and retry.
 */
#include "engine/assets/asset_database.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets_test_support.h"

namespace engine {
namespace {

using assets_test::Difficulty;
using assets_test::ErrorOf;
using assets_test::Everything;
using assets_test::Level;
using assets_test::Panel;
using assets_test::TempAssets;
using testing::ElementsAre;

class AssetDatabaseTest : public testing::Test {
protected:
    // The label is the asset's own name. The extra text is put in right after it, so it must start
    // with a comma: , "opponents": 0 adds one more field. Doubled braces are how fmt writes a
    // single one.
    void WriteDifficulty(std::string_view name, std::string_view extra = "") {
        assets.Write(name, fmt::format(R"({{"$type": "Difficulty", "label": "{}"{}}})", name, extra));
    }
    // Here the comma is already in the template, so the fields come without a leading one and may
    // not be empty.
    void WriteLevel(std::string_view name, std::string_view fields) {
        assets.Write(name, fmt::format(R"({{"$type": "Level", {}}})", fields));
    }

    // Must stay above the database: members are initialized in the order they are declared, and
    // the database takes its root from this one.
    TempAssets assets;
    AssetDatabase database{assets.root()};
};

TEST_F(AssetDatabaseTest, LoadingANameTwiceGivesTheSameInstanceWithItsRuntimeChanges) {
    WriteDifficulty("resources/Difficulty/easy", R"(, "aggression": 0.25)");
    Difficulty& first = database.Load<Difficulty>("resources/Difficulty/easy");
    EXPECT_EQ(first.name(), "resources/Difficulty/easy");
    EXPECT_EQ(first.DisplayName(), "resources/Difficulty/easy");
    EXPECT_EQ(first.aggressionPercent, 25.0f) << "OnLoaded derives values after the fields are read";
    // Changed only in memory. The second load must give 0.9, neither the 0.25 first read nor the
    // 0.1 written to the file next.
    first.aggression = 0.9f;

    // The file changing does not matter any more: the asset lives for the whole run.
    WriteDifficulty("resources/Difficulty/easy", R"(, "aggression": 0.1)");
    Difficulty& second = database.Load<Difficulty>("resources/Difficulty/easy");
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.aggression, 0.9f);
    // A load answered from the cache does not run OnLoaded again.
    EXPECT_EQ(second.onLoadedCalls, 1);
    // Callers get a reference but may not destroy the asset, as other holders would be left with a
    // dangling one.
    EXPECT_THROW(Object::DestroyImmediate(&first), InvalidOperationError);
}

TEST_F(AssetDatabaseTest, AMissingAssetIsAKeyErrorNamingItsFile) {
    EXPECT_EQ(ErrorOf<KeyError>([&] { database.Load<Level>("levels/missing"); }),
              "no asset 'levels/missing' (assets/levels/missing.json)");
    EXPECT_FALSE(database.Exists("levels/missing"));
    // The failed load and the false Exists above are not remembered, so the new file is found at
    // once.
    WriteLevel("levels/missing", R"("title": "found")");
    EXPECT_TRUE(database.Exists("levels/missing"));
    EXPECT_EQ(database.Load<Level>("levels/missing").title, "found");
}

TEST_F(AssetDatabaseTest, TheTypeOfTheFileMustBeTheRequestedClass) {
    WriteLevel("levels/a", R"("title": "A")");
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Difficulty>("levels/a"); }),
              "assets/levels/a.json: $.$type: the file holds a 'Level', not the requested 'Difficulty'");
    // Puts the level into the cache, so the next request is checked against a live object and must
    // give the same message as the one checked against the file.
    database.Load<Level>("levels/a");
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Difficulty>("levels/a"); }),
              "assets/levels/a.json: $.$type: the file holds a 'Level', not the requested 'Difficulty'")
        << "also once it is cached";
}

TEST_F(AssetDatabaseTest, TheFileMustBeAnObjectWithAStringType) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The cases share one name. This works because each load fails and a failed load is not
    // cached, so the next text is really read.
    for (const Case& c : {
             Case{R"([1, 2])", "assets/x.json: $: expected an object, got an array"},
             Case{R"({"title": "A"})", "assets/x.json: $: missing required field '$type'"},
             Case{R"({"$type": 3})", "assets/x.json: $.$type: expected a string, got a number"},
             Case{R"({"$type": "Difficulty"})", "assets/x.json: $: missing required field 'label'"},
         }) {
        assets.Write("x", c.text);
        EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Difficulty>("x"); }), c.error) << c.text;
    }
}

TEST_F(AssetDatabaseTest, AFailedLoadCachesNothingAndALaterLoadReadsTheFileAgain) {
    // The level itself is valid and the fault lies in the file it refers to. Loading the level
    // must therefore report the difficulty's file.
    WriteLevel("levels/a", R"("difficulty": "resources/Difficulty/d")");
    WriteDifficulty("resources/Difficulty/d", R"(, "opponents": 0)");
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Level>("levels/a"); }),
              "assets/resources/Difficulty/d.json: a race needs at least one opponent")
        << "an OnLoaded error is reported with the file";

    WriteDifficulty("resources/Difficulty/d", R"(, "opponents": 3)");
    Level& level = database.Load<Level>("levels/a");
    ASSERT_NE(level.difficulty, nullptr);
    EXPECT_EQ(level.difficulty->opponents, 3);
    // One call shows a fresh object: the instance whose OnLoaded threw was not used again.
    EXPECT_EQ(level.difficulty->onLoadedCalls, 1);
}

TEST_F(AssetDatabaseTest, ReferencesLoadThroughTheSameDatabase) {
    WriteDifficulty("resources/Difficulty/easy", R"(, "harder": "resources/Difficulty/hard")");
    WriteDifficulty("resources/Difficulty/hard");
    WriteLevel("levels/b", R"("difficulty": "resources/Difficulty/hard", "next": null)");
    WriteLevel("levels/a", R"("difficulty": "resources/Difficulty/easy", "next": "levels/b",
                              "unlocks": ["levels/b", "levels/b"])");

    // This first load pulls in the other three files through their references; the loads after it
    // only return what is cached.
    Level& a = database.Load<Level>("levels/a");
    Level& b = database.Load<Level>("levels/b");
    Difficulty& hard = database.Load<Difficulty>("resources/Difficulty/hard");
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.next, nullptr);
    // A name listed twice gives two entries with the same address: lists keep duplicates.
    EXPECT_THAT(a.unlocks, ElementsAre(&b, &b));
    ASSERT_NE(a.difficulty, nullptr);
    EXPECT_EQ(a.difficulty->harder, &hard);
    // Reached from b directly and from a by way of the easy difficulty, and still the same object.
    EXPECT_EQ(b.difficulty, &hard);
}

TEST_F(AssetDatabaseTest, AReferenceCycleIsAnErrorAndLeavesNothingCached) {
    WriteLevel("levels/a", R"("next": "levels/b")");
    WriteLevel("levels/b", R"("unlocks": ["levels/c", "levels/a"])");
    WriteLevel("levels/c", R"("title": "C")");
    // The error belongs to the file that closes the circle, not to the one first asked for. The
    // index is 1 because levels/c at index 0 loaded without trouble, and the chain runs from the
    // first name to its repeat.
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Level>("levels/a"); }),
              "assets/levels/b.json: $.unlocks[1]: reference cycle: levels/a -> levels/b -> levels/a");

    WriteLevel("levels/self", R"("next": "levels/self")");
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Level>("levels/self"); }),
              "assets/levels/self.json: $.next: reference cycle: levels/self -> levels/self");

    // c was complete and valid, so it stays; a and b were never finished.
    WriteLevel("levels/b", R"("unlocks": ["levels/c"])");
    // The file of a is unchanged. It loads now only because b is read again without its link back.
    Level& a = database.Load<Level>("levels/a");
    ASSERT_NE(a.next, nullptr);
    EXPECT_THAT(a.next->unlocks, ElementsAre(&database.Load<Level>("levels/c")));
}

TEST_F(AssetDatabaseTest, AFaultyReferenceIsReportedWhereItIsWritten) {
    // A valid file of the wrong type, for the case that refers to a level where a difficulty
    // belongs.
    WriteLevel("levels/b", R"("title": "B")");
    WriteDifficulty("resources/Difficulty/bad", R"(, "aggression": "high")");
    struct Case {
        const char* fields;
        const char* error;
    };
    for (const Case& c : {
             Case{R"("difficulty": "resources/Difficulty/none")",
                  "assets/levels/a.json: $.difficulty: no asset 'resources/Difficulty/none' "
                  "(assets/resources/Difficulty/none.json)"},
             Case{R"("difficulty": "levels/b")",
                  "assets/levels/a.json: $.difficulty: 'levels/b' is a 'Level', not a 'Difficulty'"},
             Case{R"("next": "../outside")",
                  "assets/levels/a.json: $.next: asset name '../outside' leaves the assets folder"},
             Case{R"("unlocks": [null, 3])",
                  "assets/levels/a.json: $.unlocks[1]: expected an asset name or null, got a number"},
             // An error inside the other file names that file.
             Case{R"("difficulty": "resources/Difficulty/bad")",
                  "assets/resources/Difficulty/bad.json: $.aggression: expected a number, got a string"},
         }) {
        // Rewrites the same asset for each case, which again relies on failed loads leaving
        // nothing cached.
        WriteLevel("levels/a", c.fields);
        EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Level>("levels/a"); }), c.error) << c.fields;
    }
}

TEST_F(AssetDatabaseTest, LoadAllGivesTheAssetsOfOneTypeBelowAResourceFolderSortedByName) {
    WriteDifficulty("resources/Difficulty/hard");
    WriteDifficulty("resources/Difficulty/easy");
    WriteDifficulty("resources/Difficulty/extra/medium");
    // A level among the difficulties must be left out by its type, and the text file below by not
    // being an asset at all.
    WriteLevel("resources/Difficulty/a_level", R"("title": "not a difficulty")");
    TempAssets::WriteFile(assets.root() / "resources/Difficulty/notes.txt", "not an asset");
    WriteDifficulty("resources/Other/elsewhere");

    // Loaded before the folder is, so the comparison with all[0] shows that LoadAll uses the
    // cached instance.
    Difficulty& easy = database.Load<Difficulty>("resources/Difficulty/easy");
    std::vector<Difficulty*> all = database.LoadAll<Difficulty>("Difficulty");
    std::vector<std::string> names;
    for (Difficulty* d : all) names.push_back(d->name());
    // The order is by full name, subfolders included: "easy" comes before "extra/medium", which
    // comes before "hard".
    EXPECT_THAT(names, ElementsAre("resources/Difficulty/easy", "resources/Difficulty/extra/medium",
                                   "resources/Difficulty/hard"));
    EXPECT_EQ(all[0], &easy);
    // Equal vectors of pointers mean the same instances in the same order.
    EXPECT_EQ(database.LoadAll<Difficulty>("Difficulty"), all);
    EXPECT_EQ(database.LoadAll<Difficulty>("Difficulty/extra").size(), 1u);
    // Three difficulties below Difficulty and one below Other; the level is not counted.
    EXPECT_EQ(database.LoadAll<Difficulty>("").size(), 4u) << "an empty folder is all of resources/";
    EXPECT_THAT(database.LoadAll<Level>("Difficulty"),
                ElementsAre(&database.Load<Level>("resources/Difficulty/a_level")));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(database.LoadAll<Difficulty>("Missing").empty());
}

TEST_F(AssetDatabaseTest, LoadAllStillRefusesFilesItCannotTellTheTypeOf) {
    WriteDifficulty("resources/Difficulty/easy");
    // The text breaks off after the type. Although a 'Level' can be read there and is not what is
    // asked for, the file may not be passed over.
    assets.Write("resources/Difficulty/broken", "{\"$type\": \"Level\",");
    EXPECT_THAT(ErrorOf<ArgumentError>([&] { database.LoadAll<Difficulty>("Difficulty"); }),
                testing::StartsWith("assets/resources/Difficulty/broken.json:1:"));
    assets.Write("resources/Difficulty/broken", R"({"title": "x"})");
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.LoadAll<Difficulty>("Difficulty"); }),
              "assets/resources/Difficulty/broken.json: $: missing required field '$type'");
}

// Runs the same checks for each refused name, with the fixture's temporary folder and database
// behind them.
class RefusedNameTest : public AssetDatabaseTest, public testing::WithParamInterface<std::string> {};

TEST_P(RefusedNameTest, IsRefusedByEveryEntryPoint) {
    const std::string& name = GetParam();
    std::string printable = name;
    // The message shows a zero byte as \x00, so the expected text is changed in the same way. The
    // parameter is built with its length, 7, because a plain literal would end at that byte.
    if (auto nul = printable.find('\0'); nul != std::string::npos) printable.replace(nul, 1, "\\x00");
    const std::string expected = "asset name '" + printable + "' leaves the assets folder";
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Level>(name); }), expected);
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Exists(name); }), expected);
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.LoadAll<Level>(name); }), expected);
}

// The rule looks at the form of the name and not only at where it leads: "./levels/a" and
// "levels//a" would stay inside the folder and are refused all the same.
INSTANTIATE_TEST_SUITE_P(Forms, RefusedNameTest,
                         testing::Values("/etc/passwd", "../assets/levels/a", "levels/../../x", "levels/..",
                                         "./levels/a", "levels\\a", "levels//a", "levels/",
                                         std::string("lev\0els", 7)));

TEST_F(AssetDatabaseTest, AnEmptyNameIsRefused) {
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Level>(""); }), "asset name is empty");
}

TEST_F(AssetDatabaseTest, SymlinksMayNotLeadOutOfTheRoot) {
    WriteLevel("levels/a", R"("title": "A")");
    TempAssets::WriteFile(assets.base() / "outside/secret.json", R"({"$type": "Level"})");
    // Links to a folder and to a single file are both set up, since a link can sit in the middle
    // of a path or at its end.
    std::filesystem::create_directory_symlink(assets.base() / "outside", assets.root() / "levels/linked");
    std::filesystem::create_symlink(assets.base() / "outside/secret.json",
                                    assets.root() / "levels/secret.json");
    std::filesystem::create_directories(assets.root() / "resources/Levels");
    std::filesystem::create_symlink(assets.base() / "outside/secret.json",
                                    assets.root() / "resources/Levels/secret.json");
    std::filesystem::create_symlink(assets.base() / "outside", assets.root() / "resources/Outside");

    // The last name has no file behind it. It still gets the error about leaving the folder and
    // not the one about a missing asset, so the check on the path comes before the search for the
    // file.
    for (const char* name : {"levels/linked/secret", "levels/secret", "levels/linked/none"}) {
        const std::string expected = fmt::format("asset name '{}' leaves the assets folder", name);
        EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Load<Level>(name); }), expected);
        EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.Exists(name); }), expected);
    }
    // For a link found inside the folder the message names the asset in full; when the folder
    // itself is the link, it names the folder as it was passed.
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.LoadAll<Level>("Levels"); }),
              "asset name 'resources/Levels/secret' leaves the assets folder");
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { database.LoadAll<Level>("Outside"); }),
              "asset name 'Outside' leaves the assets folder");

    // A link that stays inside is an ordinary file.
    std::filesystem::create_symlink(assets.root() / "levels/a.json", assets.root() / "levels/alias.json");
    EXPECT_EQ(database.Load<Level>("levels/alias").title, "A");
}

TEST_F(AssetDatabaseTest, ReadRecordReadsPlainRecordsWithTheSameChecks) {
    WriteDifficulty("resources/Difficulty/easy");
    // The second argument stands in for the file name in messages, since a record has no file of
    // its own.
    auto panel = database.ReadRecordText<Panel>(R"({"title": "saved", "counts": [3]})", "prefs:lastPanel");
    EXPECT_EQ(panel->title, "saved");
    // The text gives no delay, so the field keeps its default.
    EXPECT_EQ(panel->delay, 0.5f);
    EXPECT_EQ(panel->counts, std::vector<int32_t>{3});

    EXPECT_EQ(ErrorOf<ArgumentError>([&] {
                  // ReadRecord takes JSON that is already parsed and ReadRecordText takes the
                  // text; a faulty field is reported in the same form as for assets.
                  database.ReadRecord<Panel>(nlohmann::json::parse(R"({"title": "x", "delay": "soon"})"),
                                             "prefs:lastPanel");
              }),
              "prefs:lastPanel: $.delay: expected a number, got a string");
    EXPECT_EQ(
        ErrorOf<ArgumentError>([&] { database.ReadRecordText<Panel>(R"({"delay": 1})", "prefs:lastPanel"); }),
        "prefs:lastPanel: $: missing required field 'title'");
    // The single brace is at column 1, so the error is at column 2, where the text ends too early.
    EXPECT_THAT(ErrorOf<ArgumentError>([&] { database.ReadRecordText<Panel>("{", "prefs:lastPanel"); }),
                testing::StartsWith("prefs:lastPanel:1:2: invalid JSON: "));

    // A record needs no asset base class, only a Describe that lists its fields.
    struct Choice {
        Difficulty* difficulty = nullptr;
        void Describe(AssetFields& f) { f.Field("difficulty", difficulty); }
    };
    auto choice =
        database.ReadRecordText<Choice>(R"({"difficulty": "resources/Difficulty/easy"})", "prefs:choice");
    // A reference inside a record is resolved through the same cache, so it gives the instance
    // that Load returns.
    EXPECT_EQ(choice->difficulty, &database.Load<Difficulty>("resources/Difficulty/easy"));
}

TEST(AssetDatabaseRootTest, TheRootMustBeAFolder) {
    TempAssets assets;
    // The constructor itself throws, so a wrong root shows up before the first load.
    EXPECT_EQ(ErrorOf<ArgumentError>([&] { AssetDatabase(assets.root() / "missing"); }),
              fmt::format("assets folder '{}' is not a folder", (assets.root() / "missing").string()));
    AssetDatabase database(assets.root());
    EXPECT_EQ(database.root(), assets.root());
}

}  // namespace
}  // namespace engine
