/*
 * Places the object `height` above the active candidate in late update; with none active it stays
 * put.
 */
#include "behaviours/hover_above.hpp"

#include "behaviours/first_active.hpp"

namespace furrow {

void HoverAbove::lateUpdate() {
    if (SceneObject car = firstActive(candidates))
        transform().setPosition(car.transform().position() + Vec3{0, height, 0});
}

}  // namespace furrow
