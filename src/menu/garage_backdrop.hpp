#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Sits on the garage panel: while the garage is up, the menu's flat backdrop is off, so that the
// garage's 3D stage, drawn behind the canvas, shows through.
class GarageBackdrop : public Behaviour {
public:
    SceneObject backdrop;

    [[nodiscard]] std::string_view className() const override { return "GarageBackdrop"; }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace furrow
