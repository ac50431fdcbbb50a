/*
 * Steps half a degree per update about the target's vertical axis.
 */
#include "behaviours/rotate.hpp"

namespace furrow {

void Rotate::update() {
    if (!target) return;
    transform().rotateAround(target.transform().position(), Vec3::up(), 0.5f);
}

}  // namespace furrow
