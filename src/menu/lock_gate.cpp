/*
 * Sets each guarded object inactive on enable and active on disable, without remembering its
 * earlier state.
 */
#include "menu/lock_gate.hpp"

namespace furrow {

void LockGate::onEnable() {
    for (const SceneObject& o : guarded) o.setActive(false);
}

void LockGate::onDisable() {
    for (const SceneObject& o : guarded) o.setActive(true);
}

}  // namespace furrow
