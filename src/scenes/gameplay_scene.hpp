#pragma once

#include "engine/core/engine.hpp"
#include "engine/physics/bullet_physics.hpp"
#include "scenes/level_data.hpp"
#include "scenes/scenes.hpp"

namespace furrow {

// What the gameplay scene is built with besides its data.
struct SceneServices {
    Engine& engine;
    BulletPhysics& physics;
};

// The gameplay scene "NewGame": terrain, every level of the campaign, both tractors with their
// mission controllers, cameras, HUD, panels and the pause menu.
void buildGameplayScene(World& world, const SceneSetup& setup, const SceneServices& services);

}  // namespace furrow
