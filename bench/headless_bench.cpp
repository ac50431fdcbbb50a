// The game's own frames with nothing drawn, on the real game run headless:
//   TowDrivingFrame  a frame of tow mission 0 while the tractor drives the circle of
//                    bench/tow-drive.scn, timed over 40 seconds of it (from 5 s after the
//                    drive starts, ending before the mission's 55 s run out)
//   DemoFrame        a frame of the demo (--demo), averaged over two minutes from launch, its
//                    menus, scene loads and missions included
// Each reports its heap allocations per frame. `bench_headless`, Google Benchmark's options.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "allocation_counter.hpp"
#include "app/game.hpp"
#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/scenario_session.hpp"

namespace {

using namespace furrow;

Options headlessOptions(const char* prefsName) {
    Options options;
    options.headless = true;
    options.prefsPath = (std::filesystem::temp_directory_path() / prefsName).string();
    std::filesystem::remove(*options.prefsPath);
    return options;
}

double perFrame(std::uint64_t allocations, benchmark::State& state) {
    return static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void TowDrivingFrame(benchmark::State& state) {
    ScriptParse parsed = loadScript(FURROW_BENCH_SCRIPT);
    const Options options = headlessOptions("furrow-bench-headless-drive.prefs");
    std::ostringstream log;
    const auto setup = loadSceneSetup(options, log);
    if (!parsed.error.empty() || !setup || parsed.script.commands.empty()) {
        state.SkipWithError((parsed.error + log.str()).c_str());
        return;
    }
    // Everything up to the last command (the long wait), then five seconds to settle.
    parsed.script.commands.pop_back();
    parsed.script.commands.push_back(parseScript("wait 5\n", "bench").script.commands.front());
    GameSessionHost host(options, *setup, log);
    host.engine().setLogToStdout(false);
    std::ostringstream out, err;
    if (ScenarioRunner(host, out, err).run(parsed.script) != 0) {
        state.SkipWithError(err.str().c_str());
        return;
    }
    const std::uint64_t before = test::allocationCount();
    for (auto _ : state) host.frame();
    state.counters["allocs/frame"] = perFrame(test::allocationCount() - before, state);
}
BENCHMARK(TowDrivingFrame)->Unit(benchmark::kMicrosecond)->Iterations(2400);

void DemoFrame(benchmark::State& state) {
    Options options = headlessOptions("furrow-bench-headless-demo.prefs");
    options.demo = true;
    std::ostringstream log;
    const auto setup = loadSceneSetup(options, log);
    if (!setup) {
        state.SkipWithError(log.str().c_str());
        return;
    }
    GameSession session(options, *setup, log);
    session.engine().setLogToStdout(false);
    session.engine().setDrawn(false);
    session.launch();
    const std::uint64_t before = test::allocationCount();
    for (auto _ : state) session.frame(1.0 / 60.0);
    state.counters["allocs/frame"] = perFrame(test::allocationCount() - before, state);
}
BENCHMARK(DemoFrame)->Unit(benchmark::kMicrosecond)->Iterations(7200);

}  // namespace

BENCHMARK_MAIN();
