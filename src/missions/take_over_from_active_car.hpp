#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// The hitched rig takes over from the tractor that stands at the hitch: it appears in its place,
// and the tractor and the car standing there make way for it.
class TakeOverFromActiveCar : public Behaviour {
public:
    std::vector<SceneObject> candidates;
    std::vector<SceneObject> replaced;

    [[nodiscard]] std::string_view className() const override { return "TakeOverFromActiveCar"; }
    void onEnable() override;
};

}  // namespace furrow
