/*
 * Deactivates the listed objects on enable; disabling does not bring them back.
 */
#include "hud/hide_on_show.hpp"

namespace furrow {

void HideOnShow::onEnable() {
    for (SceneObject& o : hidden) o.setActive(false);
}

}  // namespace furrow
