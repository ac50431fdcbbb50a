#pragma once

#include <string>
#include <vector>

#include "engine/input/player_input.hpp"
#include "test_world.hpp"

namespace furrow::test {

// Counts what the canvases' bindings were called with, and when physics stepped.
class Recorder : public Behaviour {
public:
    Recorder() {
        bind("Press", &Recorder::Press);
        bind("Slide", &Recorder::Slide);
    }
    std::string_view className() const override { return "Recorder"; }
    void Press(std::string which) {
        log.push_back("press " + which);
        order.push_back(log.back());
    }
    void Slide(float v) { slides.push_back(v); }
    void fixedUpdate() override { order.emplace_back("step"); }

    std::vector<std::string> log;
    std::vector<std::string> order;  // presses and physics steps
    std::vector<float> slides;
};

// Hands a prepared frame of player input to the engine in its frame, as the SDL edge does.
class FeedSystem final : public EngineSystem {
public:
    explicit FeedSystem(PlayerInput& input) : m_input(input) {}
    void beginFrame(Engine& engine, double realSeconds) override {
        m_input.apply(engine, next, realSeconds);
        next = InputFrame{};
    }
    InputFrame next;

private:
    PlayerInput& m_input;
};

// A headless engine whose frames carry player input; canvases in reference pixels of 1280x720.
class InputWorld {
public:
    InputWorld() : feed(input), recorder(t.add<Recorder>(controller)) { t.engine.addSystem(feed); }

    SceneObject canvas(std::string name, int sortOrder = 0, bool active = true) {
        SceneObject c = t.create(std::move(name), {}, active);
        c.components()->canvas = CanvasData{{1280, 720}, sortOrder};
        c.components()->rect = RectData{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
        return c;
    }
    // Centred on `centre` (reference pixels from the canvas's bottom-left, y up).
    SceneObject rect(std::string name, SceneObject parent, Vec2 centre, Vec2 size, bool active = true) {
        SceneObject o = t.create(std::move(name), parent, active);
        o.components()->rect = RectData{{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size};
        return o;
    }
    SceneObject button(std::string name, SceneObject parent, Vec2 centre, Vec2 size = {200, 100}, bool active = true) {
        SceneObject b = rect(name, parent, centre, size, active);
        b.components()->image = ImageData{{1, 1, 1, 1}, {}};
        b.components()->button = ButtonData{true, {Binding{controller, "Press", std::move(name), {}}}};
        return b;
    }
    SceneObject panel(std::string name, SceneObject parent, bool active = true) {
        SceneObject p = t.create(std::move(name), parent, active);
        p.components()->rect = RectData{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};
        p.components()->image = ImageData{{0, 0, 0, 0.8f}, {}};
        return p;
    }

    // Reference point (y up) to screen pixels (y down) at the default 1280x720 viewport.
    static Vec2 screen(Vec2 reference) { return {reference.x, 720.0f - reference.y}; }

    void down(Vec2 at, PointerId id = kMousePointer) { feed.next.pointers.push_back({id, PointerPhase::Down, at}); }
    void move(Vec2 at, PointerId id = kMousePointer) { feed.next.pointers.push_back({id, PointerPhase::Move, at}); }
    void up(Vec2 at, PointerId id = kMousePointer) { feed.next.pointers.push_back({id, PointerPhase::Up, at}); }
    void click(Vec2 at) {
        down(at);
        up(at);
    }
    void frame() { t.frame(); }

    TestWorld t;
    PlayerInput input;
    FeedSystem feed;
    SceneObject controller = t.create("Controller");
    Recorder& recorder;
};

}  // namespace furrow::test
