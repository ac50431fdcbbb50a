/*
 * Adds up frame time and sets the bar's width and position from the share of it that has passed.
 */
#include "hud/progress_bar.hpp"

namespace furrow {

void ProgressBar::update() {
    m_elapsed += app().deltaTime();
    if (Components* c = object().components(); c && c->rect) {
        // Testing for the end first gives a full bar, with no division, when seconds is zero.
        const float f = m_elapsed >= seconds ? 1.0f : m_elapsed / seconds;
        c->rect->size.x = fullWidth * f;
        // With a centred pivot this keeps the left edge still: half of 600 is 300 wide at x =
        // -150, so the edge stays at -300.
        c->rect->anchoredPosition.x = -fullWidth * (1.0f - f) / 2.0f;
    }
}

}  // namespace furrow
