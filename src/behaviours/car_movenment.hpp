#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Steers the two front wheel colliders from a slider and turns their visual wheels to match.
class CarMovenment : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "CarMovenment"; }
    void update() override;

    Slider mainSlider;
    SceneObject WheelFL;
    SceneObject WheelFR;
    WheelCollider FL;
    WheelCollider FR;

private:
    // The steering turn each visual wheel shows now, so that only the change is applied and
    // the wheel's own spin and rest pose are kept.
    float shownFL = 0.0f;
    float shownFR = 0.0f;

    static void showSteering(SceneObject wheel, float& shown, float degrees);
};

}  // namespace furrow
