#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Circles the tractor in play: the parking camera of a cargo mission.
class OrbitActiveCar : public Behaviour {
public:
    std::vector<SceneObject> candidates;

    [[nodiscard]] std::string_view className() const override { return "OrbitActiveCar"; }
    void onEnable() override;
};

}  // namespace furrow
