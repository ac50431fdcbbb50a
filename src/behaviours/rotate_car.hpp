#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Turns the object on the spot by a fixed angle each frame, whatever the frame time.
class RotateCar : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "RotateCar"; }
    void update() override;
};

}  // namespace furrow
