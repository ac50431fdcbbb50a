/*
 * Measures the vehicle's offset in the patch's own axes, so the drag follows a turned patch.
 */
#include "behaviours/mud.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

void Mud::onTriggerStay(const Collider& other) {
    const VehicleController vehicle(other.object);
    if (!vehicle) return;
    const Transform t = transform();
    const Vec3 local = t.rotation().conjugate() * (other.object.transform().position() - t.position());
    // Distance to the nearest rim, negative outside: 1.5 with an `edge` of 3 gives half of `drag`.
    const float in = std::min(size.x / 2 - std::abs(local.x), size.y / 2 - std::abs(local.z));
    vehicle.holdBack(drag * std::clamp(in / edge, 0.0f, 1.0f));
}

}  // namespace furrow
