// Start-up and memory of the real binary, run as a child process so that loading, linking and
// static set-up all count:
//   process floor    `furrow --help`: exec, dynamic linking, static set-up and exit
//   first frame      `furrow --frames 1` drawn offscreen: process start to exit after the first
//                    rendered frame (an upper bound: the exit is included)
//   in-process       the same steps inside this process, timed one by one, up to the first
//                    frame finished on the GPU
//   peak memory      ru_maxrss of a windowed (offscreen) and a headless run of the same script,
//                    into tow mission 0 with the built-in driver
// `bench_startup [RUNS]`, default 10 runs of each timing; medians are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_loop.hpp"
#include "child_process.hpp"
#include "engine/audio/sdl_audio_output.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using furrow::bench::ChildRun;

ChildRun spawn(const std::vector<std::string>& args) { return furrow::bench::runChild(FURROW_BINARY, args); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

std::string prefsFile(const char* name) {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove(p);
    return p.string();
}

// The median over `runs` of the whole run, or with `toOutput` of the time to its first output.
double timed(int runs, const std::vector<std::string>& args, const char* what, bool toOutput = false) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const ChildRun r = spawn(args);
        if (r.status != 0 || (toOutput && r.firstOutput == 0.0)) {
            std::printf("%-34s failed (status %d)\n", what, r.status);
            return 0.0;
        }
        times.push_back((toOutput ? r.firstOutput : r.seconds) * 1000.0);
    }
    const double m = median(times);
    std::printf("%-34s %8.1f ms (median of %d)\n", what, m, runs);
    return m;
}

void inProcess() {
    using namespace furrow;
    std::ostringstream log;
    const Clock::time_point t0 = Clock::now();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    Options options;
    options.prefsPath = prefsFile("furrow-bench-startup-inproc.prefs");
    const auto setup = loadSceneSetup(options, log);
    const Clock::time_point t1 = Clock::now();
    WindowConfig config = windowConfigFor(options);
    config.offscreen = true;
    std::string error;
    std::unique_ptr<GameView> view = GameView::open(config, error);
    if (!setup || !view) {
        std::printf("in-process: cannot start (%s%s)\n", log.str().c_str(), error.c_str());
        return;
    }
    const Clock::time_point t2 = Clock::now();
    WindowInput input(*view);
    EngineSystem* const platform[] = {&input};
    const Clock::time_point t2a = Clock::now();
    GameSession session(options, *setup, log, platform, std::make_unique<SdlAudioOutput>());
    const Clock::time_point t2b = Clock::now();
    view->attach(session, [&input] { return input.sdl().player().drivingControlsLayout(); });
    session.launch();
    const Clock::time_point t3 = Clock::now();
    session.frame(1.0 / 60.0);
    view->graphics().backend().finish();
    const Clock::time_point t4 = Clock::now();
    std::printf("in-process, GL renderer %s\n", view->graphics().backend().rendererName().c_str());
    std::printf("  level and advert data          %8.1f ms\n", ms(t0, t1));
    std::printf("  window, GL context, shaders,   %8.1f ms\n", ms(t1, t2));
    std::printf("  textures, terrain mesh, fonts\n");
    std::printf("  window input                   %8.1f ms\n", ms(t2, t2a));
    std::printf("  session and its sound device   %8.1f ms\n", ms(t2a, t2b));
    std::printf("  boot scene                     %8.1f ms\n", ms(t2b, t3));
    std::printf("  first frame, finished on GPU   %8.1f ms\n", ms(t3, t4));
    std::printf("  total                          %8.1f ms\n", ms(t0, t4));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // A child's peak counts the pages it shared with this process until its exec, so memory is
    // measured first, while this process is still small.
    const std::string script = FURROW_BENCH_SCRIPT;
    const ChildRun windowed = spawn({"--prefs", prefsFile("furrow-bench-window.prefs"), "--script", script});
    const ChildRun headless =
        spawn({"--headless", "--prefs", prefsFile("furrow-bench-headless.prefs"), "--script", script});
    std::printf("peak memory, windowed (offscreen) %8.1f MB%s\n", static_cast<double>(windowed.peakKb) / 1024.0,
                windowed.status == 0 ? "" : " (run failed)");
    std::printf("peak memory, headless             %8.1f MB%s\n", static_cast<double>(headless.peakKb) / 1024.0,
                headless.status == 0 ? "" : " (run failed)");

    const std::string prefs = prefsFile("furrow-bench-startup.prefs");
    timed(runs, {"--help"}, "process floor (--help)");
    // The script prints the state once the first frame is presented; the time to that line is
    // the time to the first frame, without the exit.
    const std::filesystem::path firstFrame = std::filesystem::temp_directory_path() / "furrow-bench-first-frame.scn";
    if (FILE* f = std::fopen(firstFrame.c_str(), "w")) {
        std::fputs("frames 1\ndump\n", f);
        std::fclose(f);
    }
    timed(runs, {"--prefs", prefs, "--script", firstFrame.string()}, "process start to first frame", true);
    timed(runs, {"--prefs", prefs, "--frames", "1"}, "process start to first frame, exit");
    timed(runs, {"--prefs", prefs, "--frames", "0"}, "the same without a frame");
    inProcess();
    return windowed.status == 0 && headless.status == 0 ? 0 : 1;
}
