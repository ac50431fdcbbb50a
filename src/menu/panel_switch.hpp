#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Opens a panel in place of another and closes it again: for the menu's panels that the menu
// controller does not know.
class PanelSwitch : public Behaviour {
public:
    SceneObject from;
    SceneObject to;

    PanelSwitch();
    [[nodiscard]] std::string_view className() const override { return "PanelSwitch"; }

    void Open();
    void Close();
};

}  // namespace furrow
