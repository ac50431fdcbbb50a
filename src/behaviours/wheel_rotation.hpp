#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Spins the object about its own sideways axis while the class-wide switch is on.
class WheelRotation : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "WheelRotation"; }
    void update() override;

    // Launch values of the class-wide fields.
    static void resetClassWide();

    float rotspeed = 100.0f;
    static bool Flag;
};

}  // namespace furrow
