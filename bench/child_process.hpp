// The real binary run as a child process, so that loading, linking and static set-up all count.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace furrow::bench {

struct ChildRun {
    double seconds = 0.0;      // wall time from fork to exit
    double cpuSeconds = 0.0;   // user and system time of the child
    double firstOutput = 0.0;  // seconds to the child's first byte on stdout, 0 without any
    long peakKb = 0;
    int status = -1;
};

// Runs `binary` with `args`, its output thrown away, with SDL drawing offscreen. A child's peak
// counts the pages it shared with this process until its exec: call it while this one is small.
inline ChildRun runChild(const std::string& binary, const std::vector<std::string>& args) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::string> copies = args;
    std::string path = binary;
    std::vector<char*> argv{path.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    const Clock::time_point start = Clock::now();
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (dup2(out[1], STDOUT_FILENO) < 0 || std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    ChildRun r;
    if (pid < 0) {
        close(out[0]);
        return r;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        if (r.firstOutput == 0.0) r.firstOutput = std::chrono::duration<double>(Clock::now() - start).count();
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    r.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    r.peakKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace furrow::bench
