#include "behaviours/fill_ring.hpp"

#include <algorithm>
#include <cmath>

#include "behaviours/first_active.hpp"
#include "missions/mission_controller.hpp"

namespace furrow {

float FillRing::fill() const {
    if (const SliderData* bar = SliderGame.readData()) {
        const float range = bar->maxValue - bar->minValue;
        return range > 0.0f ? std::clamp((bar->value - bar->minValue) / range, 0.0f, 1.0f) : 0.0f;
    }
    const auto* controller = firstActive(tractors).behaviour<MissionController>();
    return controller && hitchSeconds > 0.0f ? std::clamp(controller->time / hitchSeconds, 0.0f, 1.0f) : 0.0f;
}

void FillRing::lateUpdate() {
    // A piece lights once the fill has reached its end, so the ring closes only when full.
    const auto lit = static_cast<std::size_t>(std::floor(fill() * static_cast<float>(arcs.size()) + 1e-4f));
    for (std::size_t k = 0; k < arcs.size(); ++k) arcs[k].setActive(k < lit);
}

}  // namespace furrow
