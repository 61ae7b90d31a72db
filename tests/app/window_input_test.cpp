// A player's hands on the real window: a mouse press and drag, or Space held, start the race and make
// the car go, as seen in the event log.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "vellox_process.h"
#include "window_process.h"

namespace {

using app_test::BackgroundGame;
using app_test::CliTest;
using app_test::Xvfb;

// Sends mouse and key input through xdotool to a game on its own virtual X display, then judges
// the run by the JSON lines in the game's event log. The fixture starts the game, waits for its
// window and gives it the focus. A test then acts on that window, pauses, and sums up the log
// while the game is still running; teardown ends the game and expects exit status 0.
struct Race {
    bool started = false;
    float topSpeed = 0.0f;
};

// Parsing is told not to throw, so a line cut short, as the last may be while the game is still
// writing, is skipped. A missing file gives the defaults: not started, speed 0.
Race ReadEvents(const std::filesystem::path& file) {
    Race race;
    std::ifstream log(file);
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) continue;
        if (event["event"] == "LevelStart") race.started = true;
        if (event["event"] == "PlayerSpeed")
            race.topSpeed = std::max(race.topSpeed, event["args"]["value"].get<float>());
    }
    return race;
}

class WindowInput : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        std::filesystem::create_directories(dataDir);
        if (!display.running()) GTEST_SKIP() << "Xvfb and xdotool are needed for the window tests";
        game = std::make_unique<BackgroundGame>(
            display.display(),
            std::vector<std::string>{"--width", "180", "--height", "320", "--seed", "3", "--data-dir",
                                     (dataDir / "data").string(), "--event-log", events().string()},
            dataDir / "game.log");
        ASSERT_TRUE(game->WaitFor("Create level List", 20.0)) << game->Output();
        window = display.Tool("xdotool search --sync --name '^Vellox$'");
        ASSERT_FALSE(window.empty()) << game->Output();
        display.Tool("xdotool windowfocus --sync " + window);
        // The loading screen goes a second after the level has come.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }
    void TearDown() override {
        // No game exists when setup skipped for want of a display. Its exit is awaited before the
        // base class removes the folder that holds its logs.
        if (game) {
            game->Signal(SIGTERM);
            EXPECT_EQ(game->WaitExit(20.0), 0) << game->Output();
        }
        CliTest::TearDown();
    }
    std::filesystem::path events() const { return dataDir / "events.jsonl"; }
    static void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    // Declared before the game, so destroyed after it: the X server outlives its client.
    Xvfb display;
    std::unique_ptr<BackgroundGame> game;
    std::string window;
};

TEST_F(WindowInput, AMousePressAndDragStartTheRaceAndTheCarGoes) {
    // In a window 180 wide the press lands at mid-width, and the drag then goes 40 pixels right.
    // The button stays down across the separate xdotool calls until mouseup.
    display.Tool("xdotool mousemove --window " + window + " 90 260 mousedown 1");
    Wait(0.5);
    display.Tool("xdotool mousemove --window " + window + " 130 260");
    Wait(2.5);
    display.Tool("xdotool mouseup 1");
    Wait(0.3);
    const Race race = ReadEvents(events());
    EXPECT_TRUE(race.started) << game->Output();
    EXPECT_GT(race.topSpeed, 10.0f) << game->Output();
}

TEST_F(WindowInput, SpaceHeldStartsTheRaceAndTheCarGoes) {
    display.Tool("xdotool keydown --window " + window + " space");
    Wait(3.0);
    display.Tool("xdotool keyup --window " + window + " space");
    Wait(0.3);
    const Race race = ReadEvents(events());
    EXPECT_TRUE(race.started) << game->Output();
    EXPECT_GT(race.topSpeed, 10.0f) << game->Output();
}

}  // namespace
