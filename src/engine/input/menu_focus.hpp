#pragma once

#include <span>
#include <vector>

#include "engine/input/pointer_event.hpp"
#include "engine/ui/ui_layout.hpp"

namespace furrow {

class Engine;
class World;

// Whether `id` is `ancestor` or lies under it.
[[nodiscard]] bool descendsFrom(const World& world, ObjectId id, ObjectId ancestor);

// The menu's focus for keys and controllers: arrows or D-pad move it to the nearest button that
// way, Enter or A presses it. It rests only on buttons a press at their centre would reach. While
// the driving controls show, only a panel over the middle of the screen (pause, instructions,
// results) lends its buttons, so the arrows that drive never move it. It shows once a key moved
// it and hides when the pointer presses.
class MenuFocus {
public:
    void apply(Engine& engine, const UiLayout& layout, bool driving, std::span<const NavKey> keys, bool pointerPressed);

    [[nodiscard]] SceneObject focused() const { return m_focused; }
    // Whether some button may take the focus this frame: a menu or a panel is up.
    [[nodiscard]] bool menuUp() const { return !m_candidates.empty(); }

private:
    struct Candidate {
        SceneObject button;
        Vec2 centre;
    };

    void gather(World& world, const UiLayout& layout, bool driving);
    void move(Vec2 direction);
    [[nodiscard]] const Candidate* current() const;

    std::vector<Candidate> m_candidates;
    SceneObject m_focused;
    bool m_shown = false;
};

}  // namespace furrow
