// A rendered frame of tow mission 0, and of the busiest level (tow 13), at 1280x720 on this
// machine's GL, drawn offscreen: the whole game frame (input, physics, behaviours, drawing) with
// the built-in driver at the wheel.
// The GL renderer in use is printed in the context lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/window_loop.hpp"
#include "mission_scripts.hpp"

namespace {

using namespace furrow;

struct Rig {
    GameView* gameView = nullptr;
    std::unique_ptr<ScenarioView> view;
    std::unique_ptr<GameSessionHost> host;
    std::unique_ptr<GameSessionHost> headless;  // the same game, nothing drawn
    std::string renderer;
    std::string error;

    Rig() {
        WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        std::unique_ptr<GameView> gameView = GameView::open(config, error);
        if (!gameView) return;
        this->gameView = gameView.get();
        renderer =
            gameView->graphics().backend().rendererName() + " (" + gameView->graphics().backend().versionString() + ")";
        view = std::make_unique<ScenarioView>(std::move(gameView));
        Options options;
        options.headless = true;
        options.prefsPath = (std::filesystem::temp_directory_path() / "furrow-bench-frame.prefs").string();
        std::filesystem::remove(*options.prefsPath);
        std::ostringstream log;
        const auto setup = loadSceneSetup(options, log);
        if (!setup) {
            error = log.str();
            return;
        }
        host = std::make_unique<GameSessionHost>(options, *setup, std::cerr, view.get());
        headless = std::make_unique<GameSessionHost>(options, *setup, std::cerr);
    }

    // A fresh launch driven into the mission, so every benchmark sees the same stretch of it.
    bool intoMission(const std::string& script = bench::kIntoTowMission0) { return intoMission(*host, script); }
    bool intoMission(GameSessionHost& h, const std::string& script = bench::kIntoTowMission0) {
        h.relaunch();
        const ScriptParse parsed = parseScript(script, "bench.scn");
        std::ostringstream out, err;
        ScenarioRunner runner(h, out, err);
        if (runner.run(parsed.script) != 0) {
            error = err.str();
            return false;
        }
        return true;
    }
    [[nodiscard]] bool ok() const { return host != nullptr; }
};

Rig& rig() {
    static Rig r;
    return r;
}

void TowMissionFrame(benchmark::State& state, const std::string& script) {
    Rig& r = rig();
    if (!r.ok() || !r.intoMission(script)) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) r.host->frame();
}
// Main thread only: what the game itself spends; llvmpipe rasterises on threads of its own.
BENCHMARK_CAPTURE(TowMissionFrame, tow0, bench::kIntoTowMission0)
    ->Name("TowMissionFrame/main_thread_cpu")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK_CAPTURE(TowMissionFrame, tow13, bench::kIntoTowMission13)
    ->Name("TowMission13Frame/main_thread_cpu")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
// Every thread of the process, the rasteriser's included.
BENCHMARK_CAPTURE(TowMissionFrame, tow0, bench::kIntoTowMission0)
    ->Name("TowMissionFrame/process_cpu")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->MeasureProcessCPUTime();

// The same frames with nothing drawn: what the game itself costs.
void TowMissionHeadless(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok() || !r.intoMission(*r.headless)) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) r.headless->frame();
}
BENCHMARK(TowMissionHeadless)->Name("TowMissionFrame/headless")->Unit(benchmark::kMillisecond)->Iterations(600);

// The drawing alone, of the mission's frame as it stands: lists, GL calls and the swap.
void TowMissionDraw(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok() || !r.intoMission()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    Engine& engine = r.host->engine();
    WindowGraphics& g = r.gameView->graphics();
    for (auto _ : state) {
        g.renderer().drawFrame(engine);
        g.backend().present();
    }
    state.counters["draw_calls"] = g.backend().drawCalls();
    state.counters["triangles"] = static_cast<double>(g.backend().triangles());
    state.counters["shadow_triangles"] = static_cast<double>(g.backend().shadowTriangles());
}
BENCHMARK(TowMissionDraw)->Name("TowMissionDraw/main_thread_cpu")->Unit(benchmark::kMillisecond)->Iterations(300);

// The 3D and overlay lists alone, without GL.
void TowMissionLists(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok() || !r.intoMission()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    Engine& engine = r.host->engine();
    for (auto _ : state) benchmark::DoNotOptimize(r.gameView->graphics().renderer().buildFrame(engine));
}
BENCHMARK(TowMissionLists)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (rig().ok())
        benchmark::AddCustomContext("gl_renderer", rig().renderer);
    else
        std::cerr << "bench_startup_frame: " << rig().error << '\n';
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rig().host.reset();
    rig().headless.reset();
    return 0;
}
