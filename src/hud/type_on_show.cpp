/*
 * Hands one typing request to the shared static fields of ActiveText per showing, with m_pending
 * holding it from onEnable until the next update.
 */
#include "hud/type_on_show.hpp"

#include "hud/active_text.hpp"

namespace furrow {

void TypeOnShow::onEnable() {
    textArea.setText({});
    m_pending = true;
}

void TypeOnShow::update() {
    if (!m_pending) return;
    m_pending = false;
    ActiveText::IndexNo = IndexNo;
    ActiveText::FontNo = FontNo;
    ActiveText::color = color;
    ActiveText::isText = true;
}

}  // namespace furrow
