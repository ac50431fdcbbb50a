#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/input/pointer_event.hpp"
#include "engine/ui/ui_layout.hpp"

namespace furrow {

class Engine;
class World;

// Presses on the game's canvases: a button clicks when a press that began on it is released
// on it; a slider follows the pointer that pressed it. Clicks and slides are queued on the
// engine, so their bindings run in the input step of the frame, before physics.
class UiPointerRouter {
public:
    // Lays the canvases out for this frame's events.
    void layOut(World& world, Vec2 screen);
    [[nodiscard]] const UiLayout& layout() const { return m_layout; }

    // Index in the layout of the frontmost element a press at `point` lands on.
    [[nodiscard]] std::optional<std::size_t> frontmostAt(World& world, Vec2 point) const;

    // True when the press landed on the canvases (a button, a slider or a panel in front of
    // them), so nothing behind them sees it.
    bool press(World& world, PointerId id, Vec2 point);
    void move(World& world, PointerId id, Vec2 point);
    void release(World& world, PointerId id, Vec2 point);
    void cancel(PointerId id);
    void cancelAll();
    [[nodiscard]] bool owns(PointerId id) const { return m_pointers.contains(id); }

    // Hands the frame's clicks and slides to the engine, in the order they happened; a slider
    // moved several times in one frame reports its last value once.
    void flush(Engine& engine);

    // Buttons held down with the pointer still on them, for the pressed look.
    [[nodiscard]] std::vector<SceneObject> pressedButtons() const;
    [[nodiscard]] bool isPressed(const SceneObject& button) const;

private:
    struct Held {
        SceneObject target;
        bool slider = false;
        bool inside = true;
        float lastValue = 0.0f;  // sliders: the value last sent
    };
    struct Pending {
        SceneObject object;
        std::optional<float> slide;
    };

    void slideTo(World& world, Held& held, Vec2 point);

    UiLayout m_layout;
    std::map<PointerId, Held> m_pointers;
    std::vector<Pending> m_pending;
};

}  // namespace furrow
