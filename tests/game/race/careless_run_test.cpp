// The real executable driven by the careless autopilot, which never double-taps: the NOS tutorial's slow
// motion costs it a few real seconds and nothing of the races after it, and every level shows its start
// tutorial between its load and its start. Read from the event log, whose frames count real time on the
// headless clock (1/60 s each) and whose times count game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/vellox_process.h"

namespace {

struct Raised {
    int frame;
    double time;
    std::string event;
};

std::vector<Raised> ReadLog(const std::filesystem::path& path) {
    std::vector<Raised> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The per-frame events say nothing about the flow and make up most of the log.
        if (line.find("\"PlayerSpeed\"") != std::string::npos) continue;
        const nlohmann::json j = nlohmann::json::parse(line);
        out.push_back(
            {j.at("frame").get<int>(), j.at("time").get<double>(), j.at("event").get<std::string>()});
    }
    return out;
}

struct Race {
    double realSeconds;
    double gameSeconds;
    bool tutorial;
};

using CarelessRunTest = app_test::CliTest;

TEST_F(CarelessRunTest, TheSlowMotionCostsSecondsAndNoLevelStartsSlowed) {
    const std::filesystem::path log = dataDir / "events.jsonl";
    const app_test::RunResult run =
        app_test::Vellox("--headless --autopilot=careless --races 3 --seed 7 --data-dir " + dataDir.string() +
                         " --event-log " + log.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<Raised> events = ReadLog(log);

    std::vector<Race> races;
    const Raised* start = nullptr;
    bool tutorial = false;
    bool loadedLevel = false;
    bool hintOpened = false;
    for (const Raised& e : events) {
        if (e.event == "LevelLoaded") {
            loadedLevel = true;
            hintOpened = false;
        } else if (e.event == "StartTutorialOpen") {
            EXPECT_TRUE(loadedLevel) << "frame " << e.frame
                                     << ": the start tutorial of a level not yet loaded";
            hintOpened = true;
        } else if (e.event == "LevelStart") {
            EXPECT_TRUE(hintOpened) << "frame " << e.frame << ": a race started without its start tutorial";
            start = &e;
            tutorial = false;
            loadedLevel = false;
        } else if (e.event == "NosTutorialOpen") {
            tutorial = true;
        } else if (e.event == "LevelSuccess" && start) {
            races.push_back({(e.frame - start->frame) / 60.0, e.time - start->time, tutorial});
            start = nullptr;
        }
    }
    ASSERT_EQ(races.size(), 3u) << run.output;
    int tutorials = 0;
    for (size_t i = 0; i < races.size(); ++i) {
        const Race& r = races[i];
        ASSERT_GT(r.gameSeconds, 30.0) << "race " << i + 1;
        // At a tenth of the speed for about three real seconds, and the eases in and out.
        const double allowed = r.tutorial ? 4.0 : 0.1;
        EXPECT_LT(r.realSeconds - r.gameSeconds, allowed) << "race " << i + 1;
        tutorials += r.tutorial ? 1 : 0;
    }
    EXPECT_EQ(tutorials, 1) << "the run passes the NOS tutorial point once";
}

}  // namespace
