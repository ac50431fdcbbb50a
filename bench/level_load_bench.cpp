// How long a mission takes to load, headless: the gameplay scene built for a level (its objects,
// colliders and, the first time, its ground's height field), the mesh a window draws that ground
// with, and a frame of the busiest level with the built-in driver at the wheel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/window_loop.hpp"
#include "engine/render/render_assets.hpp"
#include "scenes/terrain.hpp"
#include "state/keys.hpp"

namespace {

using namespace furrow;

// A headless session of `campaign` standing in its gameplay scene.
struct Session {
    explicit Session(const std::string& campaign) {
        options.headless = true;
        options.campaign = campaign;
        options.prefsPath =
            (std::filesystem::temp_directory_path() / ("furrow-bench-levels-" + campaign + ".prefs")).string();
        std::filesystem::remove(*options.prefsPath);
        std::ostringstream log;
        setup = loadSceneSetup(options, log);
        if (!setup) {
            error = log.str();
            return;
        }
        game = std::make_unique<GameSession>(options, *setup, std::cerr);
        game->engine().setLogToStdout(false);
        game->engine().setDrawn(false);  // as the headless game runs: no camera to keep
        game->launch();
        for (int i = 0; i < 150; ++i) game->frame(1.0 / 60);
    }
    // The frame at whose end the level's scene is built.
    void load(int level) {
        game->prefs().setInt(keys::Level, level);
        game->engine().loadScene("NewGame");
        game->frame(1.0 / 60);
    }
    [[nodiscard]] int levels() const { return static_cast<int>(setup->levels.levels.size()); }

    Options options;
    std::optional<SceneSetup> setup;
    std::unique_ptr<GameSession> game;
    std::string error;
};

// Each load a different level, round the campaign: its ground's field is made anew every time.
void LevelLoadFirst(benchmark::State& state, const std::string& campaign) {
    Session s(campaign);
    if (!s.game) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    int level = 0;
    for (auto _ : state) {
        s.load(level);
        level = (level + 1) % s.levels();
    }
}
BENCHMARK_CAPTURE(LevelLoadFirst, tow, std::string("tow"))->Unit(benchmark::kMillisecond)->Iterations(28);
BENCHMARK_CAPTURE(LevelLoadFirst, cargo, std::string("cargo"))->Unit(benchmark::kMillisecond)->Iterations(40);

// A mission played again: its field is there already.
void LevelLoadAgain(benchmark::State& state, const std::string& campaign) {
    Session s(campaign);
    if (!s.game) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const int level = s.levels() - 1;
    s.load(level);
    for (auto _ : state) s.load(level);
}
BENCHMARK_CAPTURE(LevelLoadAgain, tow, std::string("tow"))->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(LevelLoadAgain, cargo, std::string("cargo"))->Unit(benchmark::kMillisecond)->Iterations(20);

// What a window adds: the ground's mesh, made from the field when another level's ground comes.
void GroundMesh(benchmark::State& state) {
    Session s("tow");
    if (!s.game) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    RenderAssets assets;
    ShapeLibrary shapes;
    TerrainMesh mesh(assets, shapes);
    int level = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)shapes.addHeightField("terrain",
                                    *TerrainShape(s.setup->levels.levels[static_cast<std::size_t>(level)]).field());
        level = (level + 1) % s.levels();
        state.ResumeTiming();
        mesh.endFrame(s.game->engine());
    }
}
BENCHMARK(GroundMesh)->Unit(benchmark::kMillisecond)->Iterations(14);

// The level with the most things in it, driven: a whole headless frame.
void BusiestLevelFrame(benchmark::State& state, const std::string& campaign) {
    Session s(campaign);
    if (!s.game) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    int busiest = 0;
    std::size_t most = 0;
    for (int i = 0; i < s.levels(); ++i) {
        const LevelLayout& l = s.setup->levels.levels[static_cast<std::size_t>(i)];
        const std::size_t things =
            l.obstacles.size() + l.trees.size() + l.water.size() + l.mud.size() + l.streams.size();
        if (things > most) {
            most = things;
            busiest = i;
        }
    }
    s.load(busiest);
    std::string ignored;
    (void)s.game->driver().setAutopilot(true, ignored);
    for (int i = 0; i < 240; ++i) s.game->frame(1.0 / 60);
    for (auto _ : state) s.game->frame(1.0 / 60);
    state.counters["level"] = busiest;
    state.counters["things"] = static_cast<double>(most);
    state.counters["objects"] = static_cast<double>(s.game->engine().world().objects().size());
}
BENCHMARK_CAPTURE(BusiestLevelFrame, tow, std::string("tow"))->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BusiestLevelFrame, cargo, std::string("cargo"))->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
