/*
 * Swaps two panels through bound Open and Close, hiding one before showing the other so both are
 * never on together.
 */
#include "menu/panel_switch.hpp"

namespace furrow {

PanelSwitch::PanelSwitch() {
    bind("Open", &PanelSwitch::Open);
    bind("Close", &PanelSwitch::Close);
}

void PanelSwitch::Open() {
    from.setActive(false);
    to.setActive(true);
}

void PanelSwitch::Close() {
    to.setActive(false);
    from.setActive(true);
}

}  // namespace furrow
