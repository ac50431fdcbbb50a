/*
 * Flattens the active canvases of a world into a list of placed nodes and answers pointer queries
 * from it. build() sorts the root canvases and add() walks each tree, parent before children, so
 * the list is in drawing order and hitTest reads it backwards. An index from object to node serves
 * find(). The layout is a snapshot: changes in the world show only after the next build().
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"

namespace furrow {

std::array<Vec2, 4> UiNode::corners() const {
    return {toScreen.apply({rect.min.x, rect.max.y}), toScreen.apply({rect.max.x, rect.max.y}),
            toScreen.apply({rect.max.x, rect.min.y}), toScreen.apply({rect.min.x, rect.min.y})};
}

// The point is taken into the element's own space, so turned and scaled elements need no special
// case.
bool UiNode::contains(Vec2 screenPoint) const { return rect.contains(toScreen.inverse().apply(screenPoint)); }

// The square root of the area's growth: scales of 2 and 8 on the two axes give 4.
float UiNode::pixelScale() const { return std::sqrt(std::abs(toScreen.determinant())); }

// Starts afresh, so pointers from find() do not survive another build.
void UiLayout::build(World& world, Vec2 screen) {
    m_nodes.clear();
    m_index.clear();
    m_screen = screen;
    struct Root {
        ObjectId id;
        int sortOrder;
        std::size_t order;
    };
    std::vector<Root> roots;
    for (const ObjectId id : world.objects()) {
        const Components* c = world.readComponents(id);
        if (c == nullptr || !c->canvas || !world.activeInHierarchy(id)) continue;
        // A canvas inside another is laid out as part of it.
        bool nested = false;
        for (ObjectId p = world.parent(id); world.alive(p); p = world.parent(p)) {
            const Components* pc = world.readComponents(p);
            if (pc != nullptr && pc->canvas) {
                nested = true;
                break;
            }
        }
        if (!nested) roots.push_back({id, c->canvas->sortOrder, roots.size()});
    }
    // Stable, so canvases with equal sort orders keep the order in which the world lists them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.sortOrder < b.sortOrder; });
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const CanvasData& canvas = *world.readComponents(roots[i].id)->canvas;
        const float scale = canvasScale(screen, canvas.referenceSize);
        add(world, roots[i].id, canvasRect(screen, scale), canvasToScreen(screen, scale), static_cast<int>(i), true);
    }
}

void UiLayout::add(World& world, ObjectId id, const LocalRect& parentRect, const Affine2& parentToScreen, int canvas,
                   bool isCanvas) {
    // Returning before the children leaves out the whole subtree.
    if (!world.activeInHierarchy(id)) return;
    const Components* c = world.readComponents(id);
    UiNode node;
    node.id = id;
    node.canvas = canvas;
    // A root canvas takes the screen's rectangle and map as they are; its own rect, rotation and
    // scale are not read.
    if (isCanvas) {
        node.rect = parentRect;
        node.toScreen = parentToScreen;
    } else {
        // An element without a rect fills its parent.
        const RectData fill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
        const RectPlacement p =
            placeRect(parentRect, c && c->rect ? *c->rect : fill, world.localRotation(id), world.localScale(id));
        node.rect = p.rect;
        node.toScreen = parentToScreen * p.toParent;
    }
    node.graphic = c != nullptr && (c->image || c->text || c->button || c->slider);
    if (id.index >= m_index.size()) m_index.resize(id.index + 1, -1);
    // The slot holds the node's place in the list, and -1 marks objects without one. It must be
    // set before the push, while the size is still this node's index.
    m_index[id.index] = static_cast<std::int32_t>(m_nodes.size());
    m_nodes.push_back(node);
    const LocalRect rect = node.rect;
    const Affine2 toScreen = node.toScreen;
    const int children = world.childCount(id);
    for (int i = 0; i < children; ++i) add(world, world.child(id, i), rect, toScreen, canvas, false);
}

const UiNode* UiLayout::find(ObjectId id) const {
    if (id.index >= m_index.size() || m_index[id.index] < 0) return nullptr;
    const UiNode& n = m_nodes[static_cast<std::size_t>(m_index[id.index])];
    // The slot is found by index alone, so the full id is compared to turn away another object
    // with the same index.
    return n.id == id ? &n : nullptr;
}

SceneObject UiLayout::hitTest(World& world, Vec2 point) const {
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        // The layout may be older than the world, so objects gone since then are skipped.
        if (!it->graphic || !world.alive(it->id) || !it->contains(point)) continue;
        // The topmost graphic decides. The click goes to the nearest button or slider at or above
        // it, so a label presses its button; if there is none the result is empty, and a plain
        // image blocks the controls behind it.
        for (ObjectId o = it->id; world.alive(o) && find(o) != nullptr; o = world.parent(o)) {
            const Components* c = world.readComponents(o);
            if (c != nullptr && (c->button || c->slider)) return world.handle(o);
        }
        return {};
    }
    return {};
}

float sliderValueAt(const UiNode& node, const SliderData& slider, Vec2 point) {
    const Vec2 local = node.toScreen.inverse().apply(point);
    const Vec2 size = node.rect.size();
    // The longer side is the slider's axis, and a square counts as horizontal.
    const bool vertical = size.y > size.x;
    const float length = vertical ? size.y : size.x;
    const float t = length > 0.0f ? std::clamp(vertical ? (local.y - node.rect.min.y) / length
                                                        : (local.x - node.rect.min.x) / length,
                                               0.0f, 1.0f)
                                  : 0.0f;
    // A point 50 along a 200 wide slider gives t = 0.25, so a range of 0 to 10 yields 2.5. Points
    // past either end give that end's value, and a slider without length gives minValue.
    return slider.minValue + (slider.maxValue - slider.minValue) * t;
}

}  // namespace furrow
