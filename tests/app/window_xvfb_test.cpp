// The real window on a virtual X display of the test's own: its size, resizes, focus and closing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "vellox_process.h"
#include "window_process.h"

namespace {

using app_test::BackgroundGame;
using app_test::CliTest;
using app_test::Xvfb;

// Holds one display per test and the id of the game's window on it. Start fills in the id, so
// Geometry and the xdotool commands that name the window work only after Start.
class XvfbWindow : public CliTest {
protected:
    void SetUp() override {
        // An override replaces the base set-up, so it is called by hand, and before dataDir is
        // used.
        CliTest::SetUp();
        std::filesystem::create_directories(dataDir);
        // A skip raised in SetUp also keeps the test body from running, so the tests need no check
        // of their own.
        if (!display.running()) GTEST_SKIP() << "Xvfb and xdotool are needed for the window tests";
    }

    // Splits a size at its 'x': "200x300" becomes --width 200 --height 300, while an empty size
    // leaves both options out and the game picks its own. A failed wait is only recorded, not
    // fatal, so the caller still gets the process.
    std::unique_ptr<BackgroundGame> Start(const std::string& size) {
        std::vector<std::string> arguments{"--data-dir", (dataDir / "data").string()};
        if (!size.empty()) {
            arguments.push_back("--width");
            arguments.push_back(size.substr(0, size.find('x')));
            arguments.push_back("--height");
            arguments.push_back(size.substr(size.find('x') + 1));
        }
        auto game = std::make_unique<BackgroundGame>(display.display(), arguments, dataDir / "game.log");
        EXPECT_TRUE(game->WaitFor("pixels on the", 20.0)) << game->Output();
        // --sync makes xdotool wait until a window matches, and the anchors ask for exactly this
        // name. The id is kept for the later commands.
        window = display.Tool("xdotool search --sync --name '^Vellox$'");
        EXPECT_FALSE(window.empty()) << game->Output();
        return game;
    }

    // Asks xdotool afresh on each call and returns the "WIDTHxHEIGHT" part. If the marker is
    // absent the whole output is returned, so a failed comparison shows what xdotool said.
    std::string Geometry() const {
        std::string geometry;
        std::string line;
        FILE* pipe =
            popen(("DISPLAY=" + display.display() + " xdotool getwindowgeometry " + window).c_str(), "r");
        std::array<char, 512> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) geometry.append(buffer.data(), n);
        pclose(pipe);
        size_t at = geometry.find("Geometry: ");
        if (at == std::string::npos) return geometry;
        // 10 is the length of "Geometry: ", so the text now starts at the first digit of the
        // width.
        geometry = geometry.substr(at + 10);
        return geometry.substr(0, geometry.find('\n'));
    }

    Xvfb display;
    std::string window;
};

TEST_F(XvfbWindow, OpensAtTheAskedSizeAndFollowsAResize) {
    auto game = Start("200x300");
    EXPECT_EQ(Geometry(), "200x300");
    EXPECT_NE(game->Output().find("window: screen 200x300 pixels"), std::string::npos) << game->Output();
    EXPECT_NE(game->Output().find("on the x11 driver"), std::string::npos) << game->Output();

    // The log length before the resize goes to WaitFor, so that the awaited line is one written
    // after it.
    const size_t before = game->Output().size();
    display.Tool("xdotool windowsize " + window + " 240 320");
    EXPECT_TRUE(game->WaitFor("window: screen 240x320 pixels", 10.0, before)) << game->Output();

    game->Signal(SIGTERM);
    EXPECT_EQ(game->WaitExit(20.0), 0) << game->Output();
}

TEST_F(XvfbWindow, OpensPortraitAtEightyFivePercentOfTheDisplayByDefault) {
    // 1024 * 0.85 is 870.4, which gives 870, and 870 * 9 / 16 is 489.375, which gives 489.
    auto game = Start("");
    // The virtual display is 1280x1024 with no panels: 870 tall, 870 * 9 / 16 wide.
    EXPECT_EQ(Geometry(), "489x870");
    game->Signal(SIGTERM);
    EXPECT_EQ(game->WaitExit(20.0), 0) << game->Output();
}

TEST_F(XvfbWindow, LosingTheFocusReachesTheApplication) {
    auto game = Start("120x200");
    // The window must hold the focus first, or there would be nothing to lose.
    display.Tool("xdotool windowfocus --sync " + window);
    // The root window takes the focus away, as another program's window would, and gives it back.
    const std::string root = display.Tool("xdotool search --maxdepth 0 --name ''");
    ASSERT_FALSE(root.empty());
    display.Tool("xdotool windowfocus " + root);
    EXPECT_TRUE(game->WaitFor("window: focus lost", 10.0)) << game->Output();
    const size_t before = game->Output().size();
    display.Tool("xdotool windowfocus " + window);
    EXPECT_TRUE(game->WaitFor("window: focus gained", 10.0, before)) << game->Output();
    game->Signal(SIGTERM);
    EXPECT_EQ(game->WaitExit(20.0), 0) << game->Output();
}

// A signal other than 0 is sent and keys is then ignored; with 0 the keys are typed instead.
struct CloseCase {
    const char* label;
    // How the window is closed: a signal, or keys typed into it.
    int signal;
    const char* keys;
};

class XvfbClose : public XvfbWindow, public ::testing::WithParamInterface<CloseCase> {};

// Reads one preference straight from the file. A store that does not open, a failed query and a
// missing row all give an empty string, and the read-only flag keeps SQLite from creating a
// missing file.
std::string StoredLevelList(const std::filesystem::path& store) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='LevelList'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied before the statement is
            // finalized.
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Finalizing a null statement does nothing, so a failed prepare may pass through here. It
        // must come before the close, which SQLite refuses while a statement is open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

TEST_P(XvfbClose, ClosingQuitsWithSuccessAndKeepsThePreferences) {
    auto game = Start("120x200");
    // The first start writes the level order; the close comes right after.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (GetParam().signal != 0) {
        game->Signal(GetParam().signal);
    } else {
        display.Tool("xdotool windowfocus --sync " + window);
        display.Tool(std::string("xdotool key --window ") + window + " " + GetParam().keys);
    }
    // The store is read below only once the process has ended, so the check sees what was left on
    // disk.
    EXPECT_EQ(game->WaitExit(20.0), 0) << game->Output();
    EXPECT_NE(game->Output().find("quitting"), std::string::npos) << game->Output();
    // An empty result cannot contain "levels", so a store that could not be read fails here as
    // well.
    EXPECT_NE(StoredLevelList(dataDir / "data" / "prefs.sqlite").find("levels"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, XvfbClose,
                         ::testing::Values(CloseCase{"Terminate", SIGTERM, ""},
                                           CloseCase{"Interrupt", SIGINT, ""},
                                           CloseCase{"AltF4", 0, "alt+F4"}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             // The label ends the test's name, where GoogleTest takes only
                             // letters, digits and underscores; hence "AltF4" and not the key
                             // string "alt+F4".
                             return std::string(info.param.label);
                         });

}  // namespace
