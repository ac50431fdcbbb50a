/*
 * Passes the minimap the guide's target as seen from the map's first active vehicle, or an empty
 * object when no vehicle is active.
 */
#include "hud/guide_map.hpp"

#include "behaviours/first_active.hpp"
#include "behaviours/guide_target.hpp"

namespace furrow {

void GuideMap::lateUpdate() {
    const Minimap map(object());
    const SceneObject vehicle = firstActive(map.vehicles());
    map.setNext(vehicle ? m_guide.target(*object().graph(), vehicle.transform().position()) : SceneObject{});
}

}  // namespace furrow
