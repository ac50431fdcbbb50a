#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// A per-frame call with a little work, as the game's arrows and rotators do.
class Spinner : public Behaviour {
public:
    std::string_view className() const override { return "Spinner"; }
    void update() override { transform().rotateLocal({0, app().deltaTime() * 10.0f, 0}); }
};

// Keeps one timed sequence alive, waking every half second.
class Ticker : public Behaviour {
public:
    std::string_view className() const override { return "Ticker"; }
    void start() override { startSequence("Tick", Tick()); }
    int ticks = 0;

private:
    TimedSequence Tick() {
        for (;;) {
            co_await wait(0.5);
            ++ticks;
        }
    }
};

void HeadlessFrame(benchmark::State& state) {
    test::TestWorld t;
    SceneObject root = t.create("Root");
    for (int i = 0; i < 1000; ++i) {
        SceneObject o = t.create("Object", i % 10 == 0 ? SceneObject{} : root);
        if (i < 200) t.add<Spinner>(o);
        if (i >= 200 && i < 300) t.add<Ticker>(o);
    }
    t.startScene();
    t.frame();
    for (auto _ : state) t.frame();
    state.counters["sequences"] = static_cast<double>(t.engine.scheduler().size());
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furrow
