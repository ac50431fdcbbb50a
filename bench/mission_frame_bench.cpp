// A finished frame of a mission beside a reference frame of 2,000 lit cubes (reference_cubes.hpp),
// drawn by the same GL context in the same run, at 1280x720 and 2400x1080, drawn offscreen on
// this machine's GL. Each iteration draws one reference frame and one game frame (the whole game
// frame with the built-in driver at the wheel), each waited for until the GPU has finished it.
// `ratio` is the median game frame over the median reference frame: the figure that holds on
// any machine, where the milliseconds depend on the machine and its load. `cpu_ratio` is the same
// in the CPU time of every thread of the process, which a busy machine disturbs less.
// `bench_mission_frame --screenshots=FOLDER` saves the frame each measurement starts from as a PNG there
// instead of measuring, named like `tow0_1280x720.png`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/window_loop.hpp"
#include "mission_scripts.hpp"
#include "reference_cubes.hpp"

namespace {

using namespace furrow;
using Clock = std::chrono::steady_clock;

struct Mission {
    const char* name;
    const std::string& script;
};

const Mission kTow0{"tow0", bench::kIntoTowMission0};
const Mission kTow13{"tow13", bench::kIntoTowMission13};

struct Size {
    int width;
    int height;
};

// One window of one size, with the game and the cubes drawn through its context.
struct Rig {
    Size size{};
    GameView* gameView = nullptr;
    std::unique_ptr<ScenarioView> view;
    std::unique_ptr<bench::ReferenceCubes> cubes;
    std::unique_ptr<GameSessionHost> host;
    std::filesystem::path prefs = std::filesystem::temp_directory_path() / "furrow-bench-mission-frame.prefs";
    std::string error;

    explicit Rig(Size s) : size(s) {
        WindowConfig config;
        config.width = s.width;
        config.height = s.height;
        config.offscreen = true;
        config.vsync = false;
        std::unique_ptr<GameView> opened = GameView::open(config, error);
        if (!opened) return;
        gameView = opened.get();
        view = std::make_unique<ScenarioView>(std::move(opened));
        cubes = bench::ReferenceCubes::create(gameView->window(), error);
        if (!cubes) return;
        Options options;
        options.headless = true;  // silent: the sound device is not what is measured
        options.prefsPath = prefs.string();
        std::ostringstream log;
        const auto setup = loadSceneSetup(options, log);
        if (!setup) {
            error = log.str();
            return;
        }
        host = std::make_unique<GameSessionHost>(options, *setup, std::cerr, view.get());
    }

    [[nodiscard]] bool ok() const { return host != nullptr; }

    // A first launch driven into `mission`, so that every run measures the same frames.
    bool into(const Mission& mission, const std::string& then = {}) {
        std::filesystem::remove(prefs);
        host->relaunch();
        const ScriptParse parsed = parseScript(mission.script + then, "bench.scn");
        std::ostringstream out, err;
        ScenarioRunner runner(*host, out, err);
        if (runner.run(parsed.script) == 0) return true;
        error = err.str();
        return false;
    }
};

// One window at a time: a new size closes the last one.
Rig& rig(Size size) {
    static std::unique_ptr<Rig> current;
    if (!current || current->size.width != size.width || current->size.height != size.height) {
        current.reset();
        current = std::make_unique<Rig>(size);
    }
    return *current;
}

// Every thread's, the rasteriser's included: steadier than wall time on a busy machine.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void MissionFrame(benchmark::State& state, Size size, const Mission& mission) {
    Rig& r = rig(size);
    if (!r.ok() || !r.into(mission)) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    GlRenderBackend& backend = r.gameView->graphics().backend();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (int i = 0; i < 3; ++i) r.cubes->draw(size.width, size.height);
    backend.finish();
    std::vector<double> game, reference, gameCpu, referenceCpu;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const double c0 = processCpuMs();
        r.cubes->draw(size.width, size.height);
        r.gameView->window().swap();
        backend.finish();
        const Clock::time_point t1 = Clock::now();
        const double c1 = processCpuMs();
        r.host->frame();
        backend.finish();
        const Clock::time_point t2 = Clock::now();
        const double c2 = processCpuMs();
        reference.push_back(ms(t0, t1));
        game.push_back(ms(t1, t2));
        referenceCpu.push_back(c1 - c0);
        gameCpu.push_back(c2 - c1);
        state.SetIterationTime(ms(t1, t2) * 1e-3);
    }
    state.counters["frame_ms"] = median(game);
    state.counters["reference_ms"] = median(reference);
    state.counters["ratio"] = median(game) / std::max(median(reference), 1e-9);
    state.counters["cpu_ratio"] = median(gameCpu) / std::max(median(referenceCpu), 1e-9);
    state.counters["frame_cpu_ms"] = median(gameCpu);
    state.counters["reference_cpu_ms"] = median(referenceCpu);
    state.counters["draw_calls"] = backend.drawCalls();
    state.counters["triangles"] = static_cast<double>(backend.triangles());
}

constexpr Size kSizes[] = {{1280, 720}, {2400, 1080}};
const Mission* const kMissions[] = {&kTow0, &kTow13};

std::string caseName(Size size, const Mission& mission) {
    return std::string(mission.name) + "_" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

int saveScreenshots(const std::filesystem::path& folder) {
    for (const Size size : kSizes)
        for (const Mission* mission : kMissions) {
            Rig& r = rig(size);
            const std::string path = (folder / (caseName(size, *mission) + ".png")).string();
            if (!r.ok() || !r.into(*mission, "screenshot " + path + "\n")) {
                std::fprintf(stderr, "%s\n", r.error.c_str());
                return 1;
            }
            std::printf("%s\n", path.c_str());
        }
    return 0;
}

void registerAll() {
    for (const Size size : kSizes)
        for (const Mission* mission : kMissions) {
            const std::string name = std::string("MissionFrame/") + mission->name + "/" + std::to_string(size.width) +
                                     "x" + std::to_string(size.height);
            benchmark::RegisterBenchmark(name.c_str(), MissionFrame, size, *mission)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(120);
        }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--screenshots=", 14) == 0) return saveScreenshots(argv[i] + 14);
    benchmark::Initialize(&argc, argv);
    if (const Rig& r = rig({1280, 720}); r.ok()) {
        const GlRenderBackend& backend = r.gameView->graphics().backend();
        benchmark::AddCustomContext("gl_renderer", backend.rendererName() + " (" + backend.versionString() + ")");
    }
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
