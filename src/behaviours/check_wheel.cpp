/*
 * On each fixed step, reads both wheels and switches the camera object; with just one wheel down
 * it stays as it was.
 */
#include "behaviours/check_wheel.hpp"

namespace furrow {

void CheckWheel::fixedUpdate() {
    isGroundedLF = WheelLF.isGrounded();
    isGroundedRF = WheelRf.isGrounded();
    if (isGroundedLF && isGroundedRF) {
        Camera.setActive(false);
    } else if (!isGroundedLF && !isGroundedRF && transform().position().y > pos) {
        Camera.setActive(true);
    }
}

}  // namespace furrow
