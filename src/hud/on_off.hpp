#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Keeps `tractor` active exactly while this object is active.
class OnOff : public Behaviour {
public:
    SceneObject tractor;

    [[nodiscard]] std::string_view className() const override { return "OnOff"; }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace furrow
