#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// A cargo that rides on the bed of the tractor in play: placed there when it is switched on.
class RideOnActiveCar : public Behaviour {
public:
    std::vector<SceneObject> candidates;
    Vec3 bed{0, 2.0f, -1.3f};

    [[nodiscard]] std::string_view className() const override { return "RideOnActiveCar"; }
    void onEnable() override;
};

}  // namespace furrow
