/*
 * Turns pointer presses, moves and releases into button clicks and slider values, judged against
 * the canvas layout that layOut() built last. A press on an interactable control stores a Held
 * entry under the pointer's id, moves update it, and a release removes it. Clicks and slides
 * gather in m_pending until flush() passes them to the engine.
 */
#include "engine/input/ui_pointer_router.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace furrow {

void UiPointerRouter::layOut(World& world, Vec2 screen) { m_layout.build(world, screen); }

std::optional<std::size_t> UiPointerRouter::frontmostAt(World& world, Vec2 point) const {
    const std::vector<UiNode>& nodes = m_layout.nodes();
    // Later nodes lie in front, so the search runs backwards; testing before the decrement keeps
    // an empty list from wrapping the unsigned index.
    for (std::size_t i = nodes.size(); i-- > 0;)
        if (nodes[i].graphic && world.alive(nodes[i].id) && nodes[i].contains(point)) return i;
    return std::nullopt;
}

bool UiPointerRouter::press(World& world, PointerId id, Vec2 point) {
    if (!frontmostAt(world, point)) return false;
    // Drops an older hold under this id even if the new press lands on a mere panel.
    cancel(id);
    const SceneObject target = m_layout.hitTest(world, point);
    const Components* c = target.readComponents();
    if (c != nullptr && c->slider && c->slider->interactable) {
        // Starting from the slider's current value means a press that does not change it queues
        // nothing.
        Held& held = m_pointers[id] = Held{target, true, true, c->slider->value};
        slideTo(world, held, point);
    } else if (c != nullptr && c->button && c->button->interactable) {
        m_pointers[id] = Held{target, false, true, 0.0f};
    }
    // A disabled button, a bar the game fills or a panel swallows the press.
    return true;
}

void UiPointerRouter::move(World& world, PointerId id, Vec2 point) {
    const auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
    Held& held = it->second;
    if (held.slider)
        slideTo(world, held, point);
    else
        held.inside = m_layout.hitTest(world, point) == held.target;
}

void UiPointerRouter::release(World& world, PointerId id, Vec2 point) {
    const auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
    // A copy, because erasing the entry would leave a reference dangling.
    const Held held = it->second;
    m_pointers.erase(it);
    if (held.slider) return;
    if (m_layout.hitTest(world, point) == held.target) m_pending.push_back({held.target, std::nullopt});
}

void UiPointerRouter::cancel(PointerId id) { m_pointers.erase(id); }

void UiPointerRouter::cancelAll() { m_pointers.clear(); }

void UiPointerRouter::slideTo(World& world, Held& held, Vec2 point) {
    const UiNode* node = m_layout.find(held.target.id());
    const Components* c = world.readComponents(held.target.id());
    if (node == nullptr || c == nullptr || !c->slider) return;
    const float value = sliderValueAt(*node, *c->slider, point);
    if (value == held.lastValue) return;
    held.lastValue = value;
    // The newer slide goes to the back: slide 0.2, click, slide 0.5 on one slider becomes click,
    // slide 0.5.
    std::erase_if(m_pending, [&](const Pending& p) { return p.slide && p.object == held.target; });
    m_pending.push_back({held.target, value});
}

void UiPointerRouter::flush(Engine& engine) {
    for (const Pending& p : m_pending) {
        if (p.slide)
            engine.queueSlide(p.object, *p.slide);
        else
            engine.queueClick(p.object);
    }
    m_pending.clear();
}

std::vector<SceneObject> UiPointerRouter::pressedButtons() const {
    std::vector<SceneObject> out;
    // Two pointers holding the same button list it once.
    for (const auto& [id, held] : m_pointers)
        if (!held.slider && held.inside && held.target.valid() &&
            std::find(out.begin(), out.end(), held.target) == out.end())
            out.push_back(held.target);
    return out;
}

bool UiPointerRouter::isPressed(const SceneObject& button) const {
    if (!button.valid()) return false;
    return std::any_of(m_pointers.begin(), m_pointers.end(), [&](const auto& entry) {
        return !entry.second.slider && entry.second.inside && entry.second.target == button;
    });
}

}  // namespace furrow
