#pragma once

#include <optional>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Drives a vehicle's wheel behaviours from how the vehicle moves: each tyre's WheelRotation
// turns at the rate its tyre rolls at, and `steering`, the slider CarMovenment steers the front
// tyres from, follows the steering angle of the front wheel collider `steeredBy`.
class RollingWheels : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "RollingWheels"; }
    void update() override;

    std::vector<SceneObject> tyres;  // each with a WheelRotation
    std::vector<float> radii;        // of each tyre, in metres
    Slider steering;
    WheelCollider steeredBy;

private:
    std::optional<Vec3> m_last;  // where the vehicle was on the last frame
};

}  // namespace furrow
