// CPU time of drawing one frame of the test ground at 1280x720 on this machine's GL.
// `bench_render --screenshot=FILE` saves the frame as a PNG instead of measuring.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/canvas_renderer.hpp"
#include "render_test_ground.hpp"
#include "test_world.hpp"

namespace {

using namespace furrow;

struct Rig {
    std::unique_ptr<Window> window;
    RenderAssets assets;
    std::unique_ptr<GlRenderBackend> backend;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<CanvasRenderer> canvas;
    std::unique_ptr<RenderSystem> system;
    test::TestWorld world;
    std::string error;

    explicit Rig(bool hud = true, bool shadows = true) {
        WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        config.samples = 0;
        window = Window::open(config, error);
        if (!window) return;
        backend = GlRenderBackend::create(*window, assets, error);
        if (!backend) return;
        fonts = std::make_unique<FontCache>(assets.textures);
        canvas = std::make_unique<CanvasRenderer>(assets, *fonts);
        system = std::make_unique<RenderSystem>(*backend, assets);
        system->addOverlay(*canvas);
        Environment env;
        env.shadows = shadows;
        system->setEnvironment(env);
        bench::TestGround::build(world.world(), assets, hud);
        world.startScene();
        // Uploads and shader compiles happen on the first frame; keep them out of the timings.
        system->drawFrame(world.engine);
        backend->finish();
    }
    [[nodiscard]] bool ok() const { return system != nullptr; }
};

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Per-frame CPU of this thread; the minimum and median stand up to a busy machine better
// than the mean does.
struct FrameTimes {
    std::vector<double> ms;
    void report(benchmark::State& state) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["cpu_min_ms"] = ms.front();
        state.counters["cpu_median_ms"] = ms[ms.size() / 2];
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

// Building the lists and issuing the GL calls: the CPU side of a frame. With `waitEachFrame`,
// each frame also waits for the GPU (llvmpipe's rasteriser threads) to finish it.
void BM_RenderFrame(benchmark::State& state, bool waitEachFrame) {
    Rig& r = rig();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    FrameTimes times;
    for (auto _ : state) {
        const double start = threadCpuMs();
        r.system->drawFrame(r.world.engine);
        r.backend->present();
        if (waitEachFrame) r.backend->finish();
        times.ms.push_back(threadCpuMs() - start);
    }
    r.backend->finish();
    state.counters["draw_calls"] = r.backend->drawCalls();
    state.counters["triangles"] = static_cast<double>(r.backend->triangles());
    state.counters["shadow_triangles"] = static_cast<double>(r.backend->shadowTriangles());
    times.report(state);
}
BENCHMARK_CAPTURE(BM_RenderFrame, Submit, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, Finished, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 3D and UI lists alone, without GL.
void BM_BuildFrameLists(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(r.system->buildFrame(r.world.engine));
}
BENCHMARK(BM_BuildFrameLists)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) != 0) continue;
        Rig& r = rig();
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            return 1;
        }
        r.system->requestScreenshot(argv[i] + 13);
        r.system->drawFrame(r.world.engine);
        if (!r.system->screenshotError().empty()) {
            std::fprintf(stderr, "%s\n", r.system->screenshotError().c_str());
            return 1;
        }
        std::printf("%s (%s)\n", argv[i] + 13, r.backend->rendererName().c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (rig().ok()) {
        benchmark::AddCustomContext("gl_renderer", rig().backend->rendererName());
        benchmark::AddCustomContext("gl_version", rig().backend->versionString());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
