// Where the memory of a windowed run goes, step by step, drawn offscreen on this machine's GL:
// resident and peak resident size after each step of a launch into tow mission 0, and the heap in
// use (the game's and the driver's allocations: on a software renderer the driver's textures,
// buffers and compiled shaders are heap too).
// `bench_memory` (one run; SDL_VIDEODRIVER=offscreen is set for it).
//
// The driver's floor, what any game drawn here starts from, is measured two ways: the driver
// alone (a window and GL context presenting cleared frames), and the driver with a shader (the
// same drawing one lit cube, which brings in the driver's shader compiler, most of its code). The
// last line gives the game's own resident memory, its resident size after 10 s of driving less
// the floor's peak, above each.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/window_loop.hpp"
#include "engine/render/gl_api.hpp"
#include "engine/render/window.hpp"
#include "reference_cubes.hpp"

namespace {

using namespace furrow;

struct Resident {
    double rss = 0.0, peak = 0.0, anon = 0.0, file = 0.0;
};

// VmRSS, VmHWM, RssAnon and RssFile of this process, in MB. The file-backed part is mostly the
// code of the GL driver and its compiler, which a software renderer maps in large.
Resident resident() {
    std::ifstream status("/proc/self/status");
    Resident r;
    for (std::string line; std::getline(status, line);) {
        const auto mb = [&line] { return std::atof(line.c_str() + line.find(':') + 1) / 1024.0; };
        if (line.starts_with("VmRSS:")) r.rss = mb();
        if (line.starts_with("VmHWM:")) r.peak = mb();
        if (line.starts_with("RssAnon:")) r.anon = mb();
        if (line.starts_with("RssFile:")) r.file = mb();
    }
    return r;
}

void report(const char* step) {
    const Resident r = resident();
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%-28s %7.1f MB resident (%5.1f private, %5.1f mapped files) %7.1f MB peak %6.1f MB heap\n", step,
                r.rss, r.anon, r.file, r.peak, static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0));
}

// The driver's own share, for comparison: a child process that only opens the same window and GL
// context and presents three cleared frames; with `shaded`, three frames of one lit cube instead,
// which also bring in the driver's shader compiler. Its peak is what any game drawn here starts
// from.
Resident driverFloor(bool shaded) {
    std::fflush(stdout);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        std::string error;
        Resident floor;
        if (const std::unique_ptr<Window> window = Window::open(config, error)) {
            const std::unique_ptr<bench::ReferenceCubes> cube =
                shaded ? bench::ReferenceCubes::create(*window, error) : nullptr;
            for (int i = 0; i < 3; ++i) {
                if (cube)
                    cube->draw(config.width, config.height, 1);
                else
                    window->gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                window->swap();
            }
            window->gl().Finish();
            floor = resident();
        }
        (void)!write(pipeFds[1], &floor, sizeof floor);
        _exit(0);
    }
    close(pipeFds[1]);
    Resident floor;
    if (pid > 0 && read(pipeFds[0], &floor, sizeof floor) != sizeof floor) floor = {};
    close(pipeFds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return floor;
}

bool run(GameSessionHost& host, const char* script) {
    const ScriptParse parsed = parseScript(script, "bench.scn");
    std::ostringstream out, err;
    ScenarioRunner runner(host, out, err);
    if (runner.run(parsed.script) == 0) return true;
    std::printf("script failed: %s\n", err.str().c_str());
    return false;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const Resident floor = driverFloor(false), shadedFloor = driverFloor(true);
    std::printf("%-28s %7.1f MB peak (%5.1f private, %5.1f mapped files): window, GL context, three cleared frames\n",
                "driver alone", floor.peak, floor.anon, floor.file);
    std::printf("%-28s %7.1f MB peak (%5.1f private, %5.1f mapped files): the same, three frames of one lit cube\n",
                "driver with a shader", shadedFloor.peak, shadedFloor.anon, shadedFloor.file);
    report("process start");
    WindowConfig config;
    config.offscreen = true;
    config.vsync = false;
    std::string error;
    std::unique_ptr<GameView> gameView = GameView::open(config, error);
    if (!gameView) {
        std::printf("no window: %s\n", error.c_str());
        return 1;
    }
    report("window, GL context, assets");
    ScenarioView view(std::move(gameView));
    Options options;
    options.headless = true;  // silent: the sound device is not what is measured
    options.prefsPath = (std::filesystem::temp_directory_path() / "furrow-bench-memory.prefs").string();
    std::filesystem::remove(*options.prefsPath);
    std::ostringstream log;
    const auto setup = loadSceneSetup(options, log);
    if (!setup) {
        std::printf("%s", log.str().c_str());
        return 1;
    }
    GameSessionHost host(options, *setup, log, &view);
    host.launch();
    report("session");
    if (!run(host, "frames 1\n")) return 1;
    report("first frame");
    if (!run(host, "ad-fill interstitial off\nwait 2.5\n")) return 1;
    report("menu, 2.5 s");
    if (!run(host, "press ActiveLevelFromMain\nframes 1\npress setlevel 0\nuntil scene NewGame 3.1\nframes 1\n"))
        return 1;
    report("tow mission 0 loaded");
    if (!run(host, "press InstExit\nframes 1\nautopilot on\nwait 10\n")) return 1;
    report("10 s of driving");
    const double game = resident().rss;
    std::printf(
        "the game's own: %.1f MB above the driver's floor alone, %.1f MB above the driver's floor with a shader\n",
        game - floor.peak, game - shadedFloor.peak);
    return 0;
}
