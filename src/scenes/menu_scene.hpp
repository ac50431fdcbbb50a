#pragma once

#include "engine/core/world.hpp"
#include "scenes/scenes.hpp"

namespace furrow {

// The menu scene "main": main panel, mission panel, the three-page level map, loading panel,
// garage, settings and shop, all driven by one levelSelection.
void buildMenuScene(World& world, const SceneSetup& setup);

}  // namespace furrow
