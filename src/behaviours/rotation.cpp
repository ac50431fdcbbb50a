/*
 * Faces the centre, then steps round it by an angle scaled with the frame time.
 */
#include "behaviours/rotation.hpp"

namespace furrow {

void Rotation::update() {
    if (!Ambulance) return;
    const Vec3 centre = Ambulance.transform().position();
    transform().lookAt(centre, Vec3::up());
    transform().rotateAround(centre, Vec3::up(), 25.0f * app().deltaTime());
}

}  // namespace furrow
