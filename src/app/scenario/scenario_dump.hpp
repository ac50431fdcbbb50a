#pragma once

#include <string>

#include "app/scenario/scenario_host.hpp"

namespace furrow {

// The state a scenario can check, as one line of JSON: scene, time scale, master volume,
// steering mode, store, active panels, UI texts, ad events, and every UI element on screen with
// its kind and rectangle in screen pixels.
[[nodiscard]] std::string dumpState(ScenarioHost& host);

}  // namespace furrow
