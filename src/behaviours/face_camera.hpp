#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Shows its object to the main camera, whichever way its parent is turned: tips it so that the
// camera sees its top from at least `leastAngle` degrees above (a flat arrow never shows only
// its edge), and shrinks it when the camera comes closer than `nearDistance`.
class FaceCamera : public Behaviour {
public:
    float leastAngle = 35.0f;  // degrees
    float mostTilt = 70.0f;    // degrees
    float nearDistance = 9.0f;
    float leastScale = 0.5f;

    [[nodiscard]] std::string_view className() const override { return "FaceCamera"; }
    void lateUpdate() override;
};

}  // namespace furrow
