/*
 * Rebuilds the list of reachable buttons on each call, steps the focus among them key by key and
 * queues a click on the focused one. MenuFocus::apply leads: it gathers candidates first, because
 * both the check that the focus still stands and the search for a neighbour read that list. The
 * focus outlives the list as a handle and is matched to it by id; at the end its id goes into the
 * engine's input state.
 */
#include "engine/input/menu_focus.hpp"

#include <cmath>
#include <limits>

#include "engine/core/engine.hpp"

namespace furrow {

namespace {

Vec2 centreOf(const UiNode& node) {
    const auto c = node.corners();
    // Relies on corners 0 and 2 being diagonal opposites: their midpoint is then the centre of a
    // rotated rectangle too.
    return (c[0] + c[2]) * 0.5f;
}

// The frontmost panel over the middle of the screen: an image that is not itself a control.
std::optional<ObjectId> panelAtMiddle(World& world, const UiLayout& layout) {
    const Vec2 middle = layout.screen() * 0.5f;
    const std::vector<UiNode>& nodes = layout.nodes();
    // Later nodes are drawn over earlier ones, so the walk runs backwards and the first match is
    // the frontmost.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const Components* c = world.readComponents(it->id);
        if (c == nullptr || !c->image || c->button || c->slider || !it->contains(middle)) continue;
        return it->id;
    }
    return std::nullopt;
}

}  // namespace

bool descendsFrom(const World& world, ObjectId id, ObjectId ancestor) {
    for (ObjectId o = id; world.alive(o); o = world.parent(o))
        if (o == ancestor) return true;
    return false;
}

void MenuFocus::gather(World& world, const UiLayout& layout, bool driving) {
    m_candidates.clear();
    std::optional<ObjectId> panel;
    // With no panel up while driving, the list stays empty, which makes apply drop the focus and
    // menuUp answer false.
    if (driving && !(panel = panelAtMiddle(world, layout))) return;
    for (const UiNode& node : layout.nodes()) {
        const Components* c = world.readComponents(node.id);
        if (c == nullptr || !c->button || !c->button->interactable) continue;
        if (panel && !descendsFrom(world, node.id, *panel)) continue;
        const Vec2 centre = centreOf(node);
        if (layout.hitTest(world, centre).id() != node.id) continue;
        m_candidates.push_back({world.handle(node.id), centre});
    }
}

const MenuFocus::Candidate* MenuFocus::current() const {
    for (const Candidate& c : m_candidates)
        if (c.button.id() == m_focused.id()) return &c;
    return nullptr;
}

void MenuFocus::move(Vec2 direction) {
    const Candidate* from = current();
    if (from == nullptr) return;
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    // For Right, a button at offset (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 =
    // 120, so the farther one wins. The focused button itself has along = 0 and is skipped; on
    // equal scores the earlier candidate stays.
    for (const Candidate& c : m_candidates) {
        const Vec2 d = c.centre - from->centre;
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Only what lies more that way than to the side; straight ahead beats nearer off to the side.
        if (along < 1.0f || across >= along) continue;
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (best != nullptr) m_focused = best->button;
}

void MenuFocus::apply(Engine& engine, const UiLayout& layout, bool driving, std::span<const NavKey> keys,
                      bool pointerPressed) {
    gather(engine.world(), layout, driving);
    // Comes before the keys are looked at, so a key in the same frame shows the focus again.
    if (pointerPressed) m_shown = false;
    // The first key only shows where the focus is.
    if (!m_shown && !keys.empty()) {
        m_shown = true;
        // Down then Press on a hidden focus: Down is used up by showing it, Press still clicks.
        keys = keys.subspan(1);
    }
    // A panel that opened or closed takes the focus to its first button.
    if (current() == nullptr)
        m_focused = m_shown && !m_candidates.empty() ? m_candidates.front().button : SceneObject{};
    for (const NavKey key : keys) {
        if (!m_focused) break;
        switch (key) {
            case NavKey::Up:
                move({0, -1});
                break;
            case NavKey::Down:
                move({0, 1});
                break;
            case NavKey::Left:
                move({-1, 0});
                break;
            case NavKey::Right:
                move({1, 0});
                break;
            case NavKey::Press:
                engine.queueClick(m_focused);
                break;
        }
    }
    // Hiding publishes a null id but keeps m_focused, so the next key shows the focus where it was
    // if that button is still a candidate.
    engine.input().focus = m_shown ? m_focused.id() : ObjectId{};
}

}  // namespace furrow
