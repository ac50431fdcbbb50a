#pragma once

#include <string>

#include "engine/core/world.hpp"

namespace furrow {

// Small helpers that build UI objects: rectangles in reference pixels (1280x720) relative to
// their parent, anchored at a point of the parent (0..1 on each axis).
//
// The canvas scales with the smaller of width / 1280 and height / 720 (see canvasScale), so a
// root canvas is at least 1280 x 720 reference pixels on every screen from 4:3 to 22:9. Menus and
// panels keep within that rectangle about the centre; the HUD and the driving controls anchor to
// the screen's edges and corners. Two kinds of advert take screen space, both in proportion to the
// screen's height: the top-left banner, at most 512 x 80 in the top-left corner (384 x 60 from
// 16:9 on), and, beside the result panels, the large bottom-right one, at most 480 x 400 (360 x 300
// from 16:9 on). So centred content stays below 300 above the centre, and a result panel's
// buttons above 50 below it.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;  // from the anchor, +y up
    Vec2 size{200, 60};
};

// The shortest side of any control: 48 pixels, a finger's width, on a phone 412 pixels high.
inline constexpr float kFinger = 84.0f;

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
