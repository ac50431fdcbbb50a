#pragma once

#include <optional>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Lets only the vehicle that the orbit camera follows be driven; a secondary click on another
// vehicle makes the camera follow that one.
class LevelManager : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "LevelManager"; }
    void update() override;

    std::vector<SceneObject> vehicles;
    RaycastHit hit;
};

}  // namespace furrow
