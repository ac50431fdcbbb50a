#pragma once

#include <string>
#include <vector>

#include "scenes/gameplay_scene.hpp"
#include "scenes/models/models.hpp"
#include "scenes/terrain.hpp"
#include "scenes/ui_builder.hpp"

// The parts of the gameplay scene, built in this order: terrain and farm, HUD and panels, the
// levels, the vehicles with their cameras; then the controllers are wired to what the parts made.
namespace furrow::gameplay {

[[nodiscard]] inline Quat yawRotation(float degrees) { return Quat::axisAngle(Vec3::up(), degrees); }

[[nodiscard]] inline Vec3 ground(const TerrainShape& shape, float x, float z, float above = 0.0f) {
    return {x, shape.heightAt(x, z) + above, z};
}

// What every part builds with, and the few shapes they all make.
struct Builder {
    Builder(World& w, const SceneSetup& s, const SceneServices& services);

    World& world;
    const SceneSetup& setup;
    const SceneServices& services;
    UiBuilder ui;
    bool cargo;
    // The mission the controller will set up: the one the store names, or the first for a
    // number outside the campaign. Only its level is built with its ground and all that is on it.
    int level = 0;
    TerrainShape terrain;

    SceneObject mesh(SceneObject parent, std::string name, std::string meshName, Vec3 localPos, Vec3 scale,
                     Color colour, std::string texture = {}, float yaw = 0, bool active = true);
    SceneObject model(SceneObject parent, std::string name, const models::Model& m, Vec3 localPos, float yaw = 0,
                      Vec3 scale = {1, 1, 1});
    SceneObject placed(std::string name, SceneObject parent, Vec3 at, float yaw, bool active = true);
    SceneObject camera(std::string name, int depth, bool active);
    static void trigger(SceneObject o, Vec3 size, Vec3 center = {});
    static void solid(SceneObject o, Vec3 size, Vec3 center = {});
    // A car body on four wheels: the cars to pull and the one behind the rig, whose wheels roll.
    SceneObject towedCarShape(SceneObject parent, std::string name, Color paint, bool active, bool rolling = false);
    [[nodiscard]] const CampaignLayout& layout() const { return setup.levels; }
};

// The windmill's sails and the farm flag, which the pause menu sets going.
struct Farm {
    SceneObject a1, a2;
};

struct Hud {
    SceneObject hud, driveCanvas, thirdCanvas, panels, timerText, checkText, arrow, airHint, cameraButton, instruction,
        insText, hands, completePanel, nextBtn, failPanel, failReason, ster, tillt, sliderGame, join2;
};

// One entry per level in each list; `cargoInLevel` only in the cargo campaign, empty where a
// level has no standing cargo.
struct Levels {
    std::vector<SceneObject> levels, starts, hitches, joinCars, cargoInLevel;
};

struct Vehicles {
    std::vector<SceneObject> cars, cams, inexits;
    SceneObject camera1, camera2;
    // Cargo campaign: the loads on the tractor and the parking camera.
    std::vector<SceneObject> cargoOnCar;
    SceneObject parkCamera;
    // Tow campaign: the hitched rig and its camera.
    SceneObject join1, cameraView;
};

void buildTerrain(Builder& b);
Farm buildFarm(Builder& b);
Hud buildHud(Builder& b, const Farm& farm);
Levels buildLevels(Builder& b);
Vehicles buildVehicles(Builder& b, const Hud& hud, const Levels& levels);
// The guide arrow, which the controllers turn; the rest of the guide (the arrow's hover, the
// beacon at the next place to reach, the distance to it, the minimap and the zones' rings)
// follows the vehicle in play, once the vehicles are there.
SceneObject buildGuideArrow(Builder& b);
void buildGuidance(Builder& b, const Hud& hud, const Levels& levels, const Vehicles& vehicles);
// What makes a pad stand out from the grass: a chequered border that runs round its edge, and a
// ring lying on it whose pieces light as the zone fills.
void padEdge(Builder& b, SceneObject zone, Vec2 size, Color colour);
void fillRing(Builder& b, SceneObject zone, float diameter);
// The start and camera buttons reach the controller of whichever tractor is in play.
void bindControllerButtons(Builder& b, const Hud& hud, const Vehicles& vehicles);

}  // namespace furrow::gameplay
