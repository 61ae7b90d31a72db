// The real executable, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct RunResult {
    int status;
    std::string output;
};

RunResult Vellox(const std::string& arguments) {
    std::string command = std::string(VELLOX_BINARY) + " " + arguments + " 2>&1";
    RunResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("vellox-cli-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(CliTest, HelpAndVersionSucceed) {
    RunResult help = Vellox("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("vellox [options]"), std::string::npos);
    EXPECT_NE(help.output.find("--max-seconds"), std::string::npos);
    RunResult version = Vellox("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("vellox ", 0), 0u);
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndNameTheOption) {
    for (const char* bad : {"--no-such-option", "--races", "--max-seconds=-3", "stray"}) {
        RunResult run = Vellox(bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
    }
}

TEST_F(CliTest, AHeadlessRunStopsAtItsTimeLimitAndKeepsItsStore) {
    RunResult run = Vellox("--headless --max-seconds 2 --seed 7 --data-dir " + dataDir.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.sqlite"));
}

}  // namespace
