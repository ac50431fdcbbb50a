#include "behaviours/rolling_wheels.hpp"

#include <algorithm>

#include "behaviours/wheel_rotation.hpp"

namespace furrow {

namespace {
// Faster than anything here drives: a jump of the vehicle to its start is not a roll.
constexpr float kFastest = 30.0f;  // m/s
}  // namespace

void RollingWheels::update() {
    const Vec3 at = transform().position();
    const float dt = app().deltaTime();
    float speed = 0.0f;
    if (m_last && dt > 0.0f) speed = std::clamp(dot(at - *m_last, transform().forward()) / dt, -kFastest, kFastest);
    m_last = at;
    steering.setValue(steeredBy.steerAngle());
    for (std::size_t i = 0; i < tyres.size() && i < radii.size(); ++i)
        if (auto* spin = tyres[i].behaviour<WheelRotation>(); spin && radii[i] > 0.0f)
            spin->rotspeed = speed / radii[i] * kRadToDeg;
}

}  // namespace furrow
