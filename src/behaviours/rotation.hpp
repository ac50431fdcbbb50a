#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Faces `Ambulance` and circles it at 25 degrees per second of game time.
class Rotation : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "Rotation"; }
    void update() override;

    SceneObject Ambulance;
};

}  // namespace furrow
