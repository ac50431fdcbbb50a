/*
 * Copies the pref named by key to its own object's slider once, at start.
 */
#include "menu/slider_from_pref.hpp"

#include "platform/prefs_store.hpp"

namespace furrow {

void SliderFromPref::start() { Slider(object()).setValue(app().prefs().getFloat(key)); }

}  // namespace furrow
