/*
 * Keeps the backdrop's active state the inverse of this object's enabled state.
 */
#include "menu/garage_backdrop.hpp"

namespace furrow {

void GarageBackdrop::onEnable() { backdrop.setActive(false); }

void GarageBackdrop::onDisable() { backdrop.setActive(true); }

}  // namespace furrow
