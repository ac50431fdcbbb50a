/*
 * In late update, finds the vehicle in play, asks the guide memo for its next target, moves the
 * beacon there and pulses the ring and the column. The column's alpha is read once at start and
 * each pulse scales that stored value, so the fading does not compound from frame to frame.
 */
#include "behaviours/guide_beacon.hpp"

#include <algorithm>
#include <cmath>

#include "behaviours/first_active.hpp"
#include "behaviours/guide_target.hpp"

namespace furrow {

namespace {

// The width across the target's first box collider, for a gate the span between its posts.
float spanOf(SceneObject target) {
    const Components* c = target.readComponents();
    if (c == nullptr || c->colliders.empty()) return 4.0f;
    return std::max(c->colliders.front().size.x, c->colliders.front().size.z);
}

}  // namespace

void GuideBeacon::start() {
    if (const Material* m = Renderer(Column).material()) m_columnAlpha = m->color.a;
}

void GuideBeacon::lateUpdate() {
    const SceneObject vehicle = firstActive(vehicles);
    const SceneObject target =
        vehicle ? m_guide.target(*object().graph(), vehicle.transform().position()) : SceneObject{};
    Light.setActive(target.valid());
    if (!target) return;
    transform().setPosition(target.transform().position());
    m_phase = std::fmod(m_phase + app().deltaTime() / period, 1.0f);
    const float pulse = 0.5f + 0.5f * std::sin(2.0f * kPi * m_phase);
    // With a span of 4 the ring's scale swings between 5.5 and 6.3 over one pulse.
    const float across = spanOf(target) + 1.5f + 0.8f * pulse;
    Halo.transform().setLocalScale({across, 1, across});
    if (Material* m = Renderer(Column).material()) m->color.a = m_columnAlpha * (0.6f + 0.4f * pulse);
}

}  // namespace furrow
