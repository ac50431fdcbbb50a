#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Points its object's chase camera at the tractor in play, whichever of the two it is.
class FollowActiveCar : public Behaviour {
public:
    std::vector<SceneObject> candidates;

    [[nodiscard]] std::string_view className() const override { return "FollowActiveCar"; }
    void onEnable() override;
};

}  // namespace furrow
