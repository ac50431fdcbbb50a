/*
 * Asks the guide for a target from the first active vehicle's position and writes the distance
 * rounded to the nearest metre, so 47.6 reads "48 m".
 */
#include "hud/guide_distance.hpp"

#include <cmath>
#include <string>

#include "behaviours/first_active.hpp"
#include "behaviours/guide_target.hpp"

namespace furrow {

void GuideDistance::lateUpdate() {
    const SceneObject vehicle = firstActive(vehicles);
    const Vec3 from = vehicle.transform().position();
    // Without an active vehicle the target stays empty, which blanks the text.
    const SceneObject target = vehicle ? m_guide.target(*object().graph(), from) : SceneObject{};
    DistanceText.setText(
        target ? std::to_string(std::lround(groundDistance(from, target.transform().position()))) + " m" : "");
}

}  // namespace furrow
