#pragma once

#include <array>
#include <vector>

#include "engine/ui/rect_layout.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

class World;

// One UI element as laid out for a screen.
struct UiNode {
    ObjectId id;
    LocalRect rect;        // in the element's own space
    Affine2 toScreen;      // element space to screen pixels (origin top-left, y down)
    int canvas = 0;        // index of its root canvas in drawing order
    bool graphic = false;  // image, text, button or slider: something a press lands on

    // Screen corners, top-left first, going round clockwise on screen.
    [[nodiscard]] std::array<Vec2, 4> corners() const;
    [[nodiscard]] bool contains(Vec2 screenPoint) const;
    // Screen pixels per unit of the element's space.
    [[nodiscard]] float pixelScale() const;
};

// The game's canvases laid out for one screen size: every UI element active in the hierarchy,
// in drawing order (canvases by sort order, then scene order; each element before its children).
class UiLayout {
public:
    void build(World& world, Vec2 screen);
    [[nodiscard]] const std::vector<UiNode>& nodes() const { return m_nodes; }
    [[nodiscard]] const UiNode* find(ObjectId id) const;
    [[nodiscard]] Vec2 screen() const { return m_screen; }

    // The button or slider that a press at `point` reaches: the frontmost element under the
    // point takes the press, and it goes to that element or its nearest button or slider
    // ancestor. A panel in front of a button blocks it. Empty when nothing takes the press.
    [[nodiscard]] SceneObject hitTest(World& world, Vec2 point) const;

private:
    void add(World& world, ObjectId id, const LocalRect& parentRect, const Affine2& parentToScreen, int canvas,
             bool isCanvas);

    std::vector<UiNode> m_nodes;
    std::vector<std::int32_t> m_index;  // node index by object index, -1 for none
    Vec2 m_screen;
};

// The value a slider takes for a pointer at `point`: along its length, left to right (bottom to
// top when it is taller than wide), clamped to its range.
[[nodiscard]] float sliderValueAt(const UiNode& node, const SliderData& slider, Vec2 point);

}  // namespace furrow
