#pragma once

#include <string>

#include "engine/core/world.hpp"

namespace furrow {

// Small helpers that build UI objects: rectangles in reference pixels (1280x720) relative to
// their parent, anchored at a point of the parent (0..1 on each axis).
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;  // from the anchor, +y up
    Vec2 size{200, 60};
};

namespace colours {
inline constexpr Color Panel{0.08f, 0.12f, 0.10f, 0.86f};
inline constexpr Color Button{0.93f, 0.62f, 0.12f, 1.0f};
inline constexpr Color ButtonText{0.10f, 0.08f, 0.05f, 1.0f};
inline constexpr Color Text{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Lock{0.15f, 0.15f, 0.18f, 0.85f};
inline constexpr Color Green{0.30f, 0.62f, 0.25f, 1.0f};
inline constexpr Color Red{0.75f, 0.22f, 0.18f, 1.0f};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace colours

class UiBuilder {
public:
    explicit UiBuilder(World& world) : m_world(world) {}

    SceneObject canvas(std::string name, int sortOrder = 0, bool active = true);
    // A full-screen panel, or a placed one.
    SceneObject panel(std::string name, SceneObject parent, Color colour = colours::Panel, bool active = true);
    SceneObject panel(std::string name, SceneObject parent, const Place& place, Color colour = colours::Panel,
                      bool active = true);
    SceneObject image(std::string name, SceneObject parent, const Place& place, Color colour, std::string sprite = {},
                      bool active = true);
    SceneObject text(std::string name, SceneObject parent, const Place& place, std::string text, float fontSize = 32,
                     Color colour = colours::Text, bool active = true);
    // A button with a label, bound to a handler of `target`; the click sound is a second binding.
    SceneObject button(std::string name, SceneObject parent, const Place& place, std::string label, Binding action,
                       Color colour = colours::Button, bool active = true);
    SceneObject slider(std::string name, SceneObject parent, const Place& place, float minValue, float maxValue,
                       float value, Binding onChange, bool active = true);

    // Adds one more binding to a button (for example the click sound).
    static void alsoBind(SceneObject button, Binding binding);

private:
    SceneObject rect(std::string name, SceneObject parent, const Place& place, bool active);
    World& m_world;
};

[[nodiscard]] inline Binding bindTo(SceneObject target, std::string handler, HandlerArg arg = {},
                                    std::string className = {}) {
    return Binding{target, std::move(handler), std::move(arg), std::move(className)};
}

}  // namespace furrow
