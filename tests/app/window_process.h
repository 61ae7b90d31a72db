#pragma once
// The real executable with a window: run to its end, or started in the background with its output in a
// file, under a virtual X display of its own (Xvfb) or SDL's offscreen driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace app_test {

// The GL and X drivers keep allocations for the life of the process; a sanitizer build is told so.
inline std::string DriverLeakSuppressions() {
    return std::filesystem::path(VELLOX_ASSET_DIR).parent_path() / "tests" / "app" / "gl_driver_leaks.supp";
}

inline std::string SanitizerEnvironment() {
    return "LSAN_OPTIONS=suppressions=" + DriverLeakSuppressions() + ":print_suppressions=0";
}

inline bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct WindowRun {
    int status = -1;
    std::string output;
};

// `environment` is a list of NAME=value words (or "-u NAME" to remove one) for env(1).
inline WindowRun RunWithEnvironment(const std::string& environment, const std::string& arguments) {
    const std::string command = "env " + environment + " " + SanitizerEnvironment() + " " +
                                std::string(VELLOX_BINARY) + " " + arguments + " 2>&1";
    WindowRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Without any X display: the picture has to come from the offscreen driver.
inline WindowRun RunWithoutDisplay(const std::string& arguments) {
    return RunWithEnvironment("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", arguments);
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A virtual X display on a free number, for as long as the object lives.
class Xvfb {
public:
    Xvfb() {
        if (!OnPath("Xvfb") || !OnPath("xdotool")) return;
        // The server picks a free display number itself and tells it through a pipe, so that tests
        // running at the same time never share a display.
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        pid_ = pid;
        display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }

    // Runs an X tool (xdotool, ...) on this display; its first line of output.
    std::string Tool(const std::string& command) const {
        std::string output;
        FILE* pipe = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
        if (!pipe) return output;
        std::array<char, 512> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
        pclose(pipe);
        if (size_t end = output.find('\n'); end != std::string::npos) output.resize(end);
        return output;
    }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// The game started in the background on a display, its output going to a file.
class BackgroundGame {
public:
    BackgroundGame(const std::string& display, const std::vector<std::string>& arguments,
                   std::filesystem::path log)
        : log_(std::move(log)) {
        pid_ = fork();
        if (pid_ == 0) {
            int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            setenv("LSAN_OPTIONS", (SanitizerEnvironment().substr(13)).c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(VELLOX_BINARY)};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(VELLOX_BINARY, argv.data());
            _exit(127);
        }
    }
    ~BackgroundGame() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    std::string Output() const { return ReadFile(log_); }

    // Waits until the output holds `text` (after `from` characters); false after `seconds`.
    bool WaitFor(const std::string& text, double seconds, size_t from = 0) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            const std::string output = Output();
            if (output.size() > from && output.find(text, from) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void Signal(int signal) const { kill(pid_, signal); }

    // The exit status, or -1 when it has not ended within `seconds` (or ended by a signal).
    int WaitExit(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    bool exited_ = false;
};

}  // namespace app_test
