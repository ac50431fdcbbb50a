/*
 * Mirrors this object's enable and disable callbacks onto the tractor's active state.
 */
#include "hud/on_off.hpp"

namespace furrow {

void OnOff::onEnable() { tractor.setActive(true); }

void OnOff::onDisable() { tractor.setActive(false); }

}  // namespace furrow
