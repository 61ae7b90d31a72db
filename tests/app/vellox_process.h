#pragma once
// The real executable, run as a player or a script would run it, with its output and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace app_test {

struct RunResult {
    int status;
    std::string output;
};

// The executable at `binary` (a copy of the game, say).
inline RunResult Run(const std::string& binary, const std::string& arguments) {
    std::string command = binary + " " + arguments + " 2>&1";
    RunResult run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

inline RunResult Vellox(const std::string& arguments) { return Run(VELLOX_BINARY, arguments); }

// A data folder of its own for every test, removed afterwards.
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

// A copy of the executable beside a copy of the designer data of its own (the executable finds ../assets),
// so that a test can damage a designer file without touching the real ones.
class InstalledCopyTest : public CliTest {
public:
    void SetUp() override {
        CliTest::SetUp();
        root = dataDir.string() + "-install";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "bin");
        std::error_code linked;
        std::filesystem::create_hard_link(VELLOX_BINARY, root / "bin" / "vellox", linked);
        if (linked) std::filesystem::copy_file(VELLOX_BINARY, root / "bin" / "vellox");
        CopyAssets();
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        CliTest::TearDown();
    }
    // The designer data as shipped, again.
    void CopyAssets() {
        std::filesystem::remove_all(root / "assets");
        std::filesystem::copy(VELLOX_ASSET_DIR, root / "assets", std::filesystem::copy_options::recursive);
    }
    // Cuts a file below assets/ short, as a disk that filled up while it was written would.
    void Truncate(const std::string& asset, size_t bytes) {
        const std::filesystem::path file = root / "assets" / asset;
        std::string text;
        {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, bytes);
    }
    RunResult RunCopy(const std::string& arguments) const {
        return app_test::Run((root / "bin" / "vellox").string(), arguments);
    }

    std::filesystem::path root;
};

}  // namespace app_test
