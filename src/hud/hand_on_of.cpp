/*
 * Swaps the two hand objects through a handler bound by name.
 */
#include "hud/hand_on_of.hpp"

namespace furrow {

HandOnOf::HandOnOf() { bind("ButtonDown", &HandOnOf::ButtonDown); }

void HandOnOf::ButtonDown() {
    Button1Hand.setActive(true);
    ButtonHand.setActive(false);
}

}  // namespace furrow
