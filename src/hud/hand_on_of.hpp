#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Moves the pointing-hand hint on to the next button once a button is pressed.
class HandOnOf : public Behaviour {
public:
    SceneObject ButtonHand;
    SceneObject Button1Hand;

    HandOnOf();
    [[nodiscard]] std::string_view className() const override { return "HandOnOf"; }

    void ButtonDown();
};

}  // namespace furrow
