// The event log refuses the files of the preference store by what they are on disk, and checks the very
// file it opens before it empties it.
#include "app/event_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/errors.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads the file raw. A file that can't be opened also reads as an empty string, so an empty
// result alone doesn't prove that the file exists.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class EventLogFileTest : public ::testing::Test {
protected:
    // The process id and test name keep runs side by side out of each other's folders. The removal
    // clears what an earlier process with the same id may have left.
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("vellox-event-log-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        store = folder / "data" / "prefs.sqlite";
        // Plain text is enough, since the tests compare bytes and never open it as a database. The
        // temporary stream is flushed and closed at the end of the statement.
        std::ofstream(store) << "SQLite format 3 and 448 races of progress";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path store;
};

TEST_F(EventLogFileTest, TheStoreFilesAreTheDatabaseAndSQLitesSideFiles) {
    EXPECT_THAT(StoreFiles("/d/prefs.sqlite"),
                ElementsAre(fs::path("/d/prefs.sqlite"), fs::path("/d/prefs.sqlite-wal"),
                            fs::path("/d/prefs.sqlite-shm"), fs::path("/d/prefs.sqlite-journal")));
}

TEST_F(EventLogFileTest, AHardLinkToAGuardedFileIsRefusedAndLeftAsItWas) {
    // The link has its own name and folder, so comparing paths would not reveal it; only the
    // identity of the file on disk does.
    fs::create_hard_link(store, folder / "events.jsonl");
    try {
        EventLog log(folder / "events.jsonl", StoreFiles(store));
        FAIL() << "accepted a hard link to the store";
    } catch (const EventLogRefused& e) {
        EXPECT_THAT(e.what(), HasSubstr("option '--event-log'"));
        EXPECT_THAT(e.what(), HasSubstr(store.string()));
    }
    EXPECT_EQ(Bytes(store), "SQLite format 3 and 448 races of progress");
    // The static check must reach the same verdict as the constructor, without a log being made.
    EXPECT_THROW(EventLog::Check(folder / "events.jsonl", StoreFiles(store)), EventLogRefused);
}

TEST_F(EventLogFileTest, AGuardedNameThatDoesNotExistYetIsRefusedAndNotMade) {
    // Only the main store file exists here, so there is no file on disk to compare with and the
    // name itself must be recognised. The second expectation catches a refusal that comes after
    // the file was created.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const fs::path file = store.string() + side;
        EXPECT_THROW(EventLog(file, StoreFiles(store)), EventLogRefused) << side;
        EXPECT_FALSE(fs::exists(file)) << side;
    }
}

TEST_F(EventLogFileTest, ALinkChainEndingAtAGuardedNameIsRefused) {
    // The chain runs from "two" to "one" to a journal that does not exist. The relative target
    // "one" is resolved against the folder of the link.
    fs::create_symlink(store.string() + "-journal", folder / "one");
    fs::create_symlink("one", folder / "two");
    EXPECT_THROW(EventLog(folder / "two", StoreFiles(store)), EventLogRefused);
    EXPECT_FALSE(fs::exists(store.string() + "-journal"));
}

TEST_F(EventLogFileTest, AnyOtherFileIsEmptiedAndClosesCleanly) {
    // The log lies in the same folder as the store, so being a neighbour of a guarded file is no
    // ground for refusal.
    const fs::path events = folder / "data" / "events.jsonl";
    std::ofstream(events) << "an older run's events\n";
    EventLog log(events, StoreFiles(store));
    EXPECT_TRUE(log.ok());
    EXPECT_TRUE(log.Close());
    EXPECT_TRUE(log.Close()) << "a second close changes nothing";
    EXPECT_EQ(Bytes(events), "");
    EXPECT_EQ(Bytes(store), "SQLite format 3 and 448 races of progress");
}

TEST_F(EventLogFileTest, AFileThatCannotBeOpenedIsNoUsageError) {
    // The parent folder does not exist, so the open itself fails on a path that is not guarded.
    EXPECT_THROW(EventLog(folder / "missing" / "events.jsonl", StoreFiles(store)),
                 engine::InvalidOperationError);
}

}  // namespace
}  // namespace app
