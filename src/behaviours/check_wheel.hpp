#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Shows `Camera` while both wheels are off the ground above height `pos`, hides it while both
// touch the ground.
class CheckWheel : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "CheckWheel"; }
    void fixedUpdate() override;

    WheelCollider WheelLF;
    WheelCollider WheelRf;
    bool isGroundedLF = false;
    bool isGroundedRF = false;
    SceneObject Camera;
    float pos = 0.0f;
};

}  // namespace furrow
