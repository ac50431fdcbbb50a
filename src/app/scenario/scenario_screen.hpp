#pragma once

#include <vector>

#include "app/scenario/scenario_host.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/ui_fit.hpp"

namespace furrow {

// The screen as a player sees it, laid out for the engine's viewport: every UI element active in
// the hierarchy, the driving controls after their canvas, then the visible banners and the
// full-screen advert with its button, in drawing order. With `fonts`, each text carries where
// its letters land. Names are the objects' own, or "Parent/Name" where active elements share one.
[[nodiscard]] std::vector<UiElement> surveyScreen(ScenarioHost& host, FontCache* fonts = nullptr);

}  // namespace furrow
