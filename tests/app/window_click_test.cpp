// A player's click in the real window: the chapter map's "Play" button, clicked where the interface
// lays it out, starts the next race.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/main_manager.h"
#include "game/ui/game_panel.h"
#include "game/ui/menu_manager.h"
#include "scene_picture.h"
#include "vellox_process.h"
#include "window_process.h"

namespace {

using app_test::BackgroundGame;
using app_test::CliTest;
using app_test::Xvfb;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Where the menu canvas puts the "Play" button on a screen of kWidth x kHeight, in X's pixels (from
// the top-left corner), as the real builders lay it out in a game drawn offscreen.
engine::ScreenRect PlayButtonOnScreen() {
    app_test::GamePictureRun run(kWidth, kHeight, 3);
    run.app().RunFrames(3);
    const Vorn::Managers::MenuManager* menu = Vorn::Managers::MainManager::Instance()->MenuManager();
    if (!menu) return {};
    for (const auto& group : menu->GamePanel()->MapSceneObjects) {
        if (engine::GameObject* play = group ? group->FindChild("PlayButton") : nullptr) {
            engine::ScreenRect r = engine::RectTransform::Find(*play)->GetScreenRect();
            // Screen rectangles run bottom-up; X's rows top-down.
            r.y = kHeight - (r.y + r.height);
            return r;
        }
    }
    return {};
}

// The names of the events in the log, in order.
std::vector<std::string> Events(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream log(file);
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded() && event.contains("event")) names.push_back(event["event"].get<std::string>());
    }
    return names;
}

// The position of `name` in `events` at or after `from`, or npos.
size_t IndexOf(const std::vector<std::string>& events, const std::string& name, size_t from = 0) {
    for (size_t i = from; i < events.size(); ++i) {
        if (events[i] == name) return i;
    }
    return std::string::npos;
}

class WindowClick : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        std::filesystem::create_directories(dataDir);
        if (!display.running()) GTEST_SKIP() << "Xvfb and xdotool are needed for the window tests";
    }
    void TearDown() override {
        if (game) {
            game->Signal(SIGTERM);
            EXPECT_EQ(game->WaitExit(20.0), 0) << game->Output();
        }
        CliTest::TearDown();
    }
    std::filesystem::path events() const { return dataDir / "events.jsonl"; }

    // Waits until the event log holds `name` at or after position `from`; its position, or npos.
    size_t WaitForEvent(const std::string& name, double seconds, size_t from = 0) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            const size_t at = IndexOf(Events(events()), name, from);
            if (at != std::string::npos) return at;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < end);
        return std::string::npos;
    }
    // "WIDTHxHEIGHT" of the window as the X server has it.
    std::string Size() const {
        return display.Tool("xdotool getwindowgeometry --shell " + window +
                            " | sed -n 's/^WIDTH=//p;s/^HEIGHT=//p' | paste -sd x");
    }

    Xvfb display;
    std::unique_ptr<BackgroundGame> game;
    std::string window;
};

TEST_F(WindowClick, ClickingPlayOnTheChapterMapLoadsTheNextRace) {
    const engine::ScreenRect play = PlayButtonOnScreen();
    ASSERT_GT(play.width, 0.0f);
    ASSERT_GT(play.height, 0.0f);
    ASSERT_GE(play.x, 0.0f);
    ASSERT_GE(play.y, 0.0f);
    ASSERT_LE(play.x + play.width, kWidth);
    ASSERT_LE(play.y + play.height, kHeight);
    const int x = static_cast<int>(play.x + play.width / 2);
    const int y = static_cast<int>(play.y + play.height / 2);

    game = std::make_unique<BackgroundGame>(
        display.display(),
        std::vector<std::string>{"--width", std::to_string(kWidth), "--height", std::to_string(kHeight), "--seed",
                                 "3", "--scene", "ChapterMapScene", "--data-dir", (dataDir / "data").string(),
                                 "--event-log", events().string()},
        dataDir / "game.log");
    ASSERT_TRUE(game->WaitFor("Create level List", 20.0)) << game->Output();
    window = display.Tool("xdotool search --sync --name '^Vellox$'");
    ASSERT_FALSE(window.empty()) << game->Output();
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    for (int i = 0; i < 50 && Size() != size; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(Size(), size);
    display.Tool("xdotool windowfocus --sync " + window);
    // The loading screen that covers the boot goes a second after the map has come.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));

    // The event log reaches its file in blocks: the quiet map leaves it unwritten, a race's stream of
    // speeds brings it out within a second. A click lost to a window that was not ready yet is given
    // again; a click that took brings up the loading screen, which holds back any later one.
    size_t raced = std::string::npos;
    for (int attempt = 0; attempt < 3 && raced == std::string::npos; ++attempt) {
        display.Tool("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                     " click 1");
        raced = WaitForEvent("PlayerPlacement", 5.0);
    }
    // The loading screen goes a second after the race has come.
    if (raced != std::string::npos) WaitForEvent("LoadSceneFinish", 5.0, raced);
    game->Signal(SIGTERM);
    ASSERT_EQ(game->WaitExit(20.0), 0) << game->Output();
    game.reset();
    ASSERT_NE(raced, std::string::npos) << "the click at " << x << ", " << y << " started no race\n" << app_test::ReadFile(events());

    const std::vector<std::string> log = Events(events());
    const size_t clicked = IndexOf(log, "OnRestartClick");
    ASSERT_NE(clicked, std::string::npos);
    EXPECT_EQ(IndexOf(log, "OnRestartClick", clicked + 1), std::string::npos) << "one click took";
    EXPECT_LT(IndexOf(log, "LoadSceneFinish"), clicked) << "the map was shown when it was clicked";
    EXPECT_GT(IndexOf(log, "PlayerPlacement"), clicked) << "the map has no race of its own";
    // Through the loading screen to a level with a race in it, and the loading screen goes.
    const size_t exchanged = IndexOf(log, "LevelRestart", IndexOf(log, "LoadSceneStart", clicked));
    ASSERT_NE(exchanged, std::string::npos);
    const size_t loaded = IndexOf(log, "LevelLoaded", exchanged);
    ASSERT_NE(loaded, std::string::npos);
    EXPECT_NE(IndexOf(log, "PlayerPlacement", loaded), std::string::npos);
    EXPECT_NE(IndexOf(log, "LoadSceneFinish", loaded), std::string::npos);
}

}  // namespace
