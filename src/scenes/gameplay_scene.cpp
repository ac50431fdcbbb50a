/*
 * Assembles the gameplay scene by running the part builders in order and handing what they made to
 * the mission controllers. Each builder's result feeds later ones through Parts, so the order of
 * calls matters. Every tractor gets its own controller, of a type set by the campaign, and all of
 * them share the same HUD and levels.
 */
#include "scenes/gameplay_scene.hpp"

#include "ads/ad_placements.hpp"
#include "missions/car_active.hpp"
#include "missions/game_play.hpp"
#include "missions/game_play1.hpp"
#include "missions/locked_tractor_guard.hpp"
#include "scenes/gameplay_parts.hpp"

namespace furrow {

namespace {

using namespace gameplay;

// What the scene's parts built, for the controllers' fields.
struct Parts {
    Hud hud;
    Levels levels;
    Vehicles vehicles;
};

// A template because the two controllers are wired through fields of the same names; a field
// renamed in one of them stops this compiling.
template <class Controller>
void wireShared(Builder& b, const Parts& p, Controller& g, SceneObject car, std::size_t index) {
    g.LevelCompletePanel = p.hud.completePanel;
    g.NextBtn = p.hud.nextBtn;
    g.InstructionPanel = p.hud.instruction;
    g.TimerText = UiText(p.hud.timerText);
    g.CheckText = UiText(p.hud.checkText);
    g.InsText = UiText(p.hud.insText);
    g.Level = p.levels.levels;
    // Times and starting points are appended in level order, so this must run just once per
    // controller or the entries double up.
    for (const LevelLayout& l : b.layout().levels) g.SetLevelTime.push_back(l.time);
    for (const SceneObject& s : p.levels.starts) g.PlayerStartingPoint.push_back(s.transform());
    g.Arrow = p.hud.arrow;
    // Found by name, so the spelling must match the one buildFarm gives the light, and the farm
    // must already be built.
    g.Directlght = SceneObject(&b.world, b.world.find("Directlght"));
    // The camera list is filled alongside the cars, so one index gives a tractor and its own chase
    // camera.
    g.VehicleCamera = p.vehicles.cams[index];
    g.Camera1 = p.vehicles.camera1;
    g.Camera2 = p.vehicles.camera2;
    g.CpSound = AudioClip{"checkpoint"};
    g.Source = AudioSource(car);
    g.FailReason = UiText(p.hud.failReason);
}

void buildControllers(Builder& b, const Parts& p) {
    for (std::size_t i = 0; i < p.vehicles.cars.size(); ++i) {
        const SceneObject car = p.vehicles.cars[i];
        if (b.cargo) {
            auto& g = b.world.addBehaviour<GamePlay1>(car);
            wireShared(b, p, g, car, i);
            g.LevelFailPanel = p.hud.failPanel;
            g.Cargo = p.vehicles.cargoOnCar;
            g.CargoLevel = p.levels.cargoInLevel;
            g.ParkCamera = p.vehicles.parkCamera;
            g.SliderGame = Slider(p.hud.sliderGame);
        } else {
            auto& g = b.world.addBehaviour<GamePlay>(car);
            wireShared(b, p, g, car, i);
            // The same panel goes into LevelFailPanel in the cargo campaign.
            g.GameOverPanel = p.hud.failPanel;
            g.JoinCars = p.levels.joinCars;
            for (const SceneObject& h : p.levels.hitches) g.TruckSetPos.push_back(h.transform());
            g.join1 = p.vehicles.join1;
            g.join2 = p.hud.join2;
            g.CameraView = p.vehicles.cameraView;
            g.ster = p.hud.ster;
            g.tillt = p.hud.tillt;
            g.CanvasDrive = p.hud.driveCanvas;
            g.CanvasThird = p.hud.thirdCanvas;
        }
    }
}

}  // namespace

void buildGameplayScene(World& world, const SceneSetup& setup, const SceneServices& services) {
    Builder b(world, setup, services);
    buildTerrain(b);
    const Farm farm = buildFarm(b);
    Parts p;
    p.hud = buildHud(b, farm);
    p.levels = buildLevels(b);
    // Needs the HUD for the air hint and the tractors' labels, and the levels for the cars that
    // the hitched rig replaces.
    p.vehicles = buildVehicles(b, p.hud, p.levels);
    buildGuidance(b, p.hud, p.levels, p.vehicles);
    buildControllers(b, p);
    // Comes after buildControllers, since the buttons are bound to the controllers it adds to the
    // tractors.
    bindControllerButtons(b, p.hud, p.vehicles);

    // Before the tractor is chosen: a locked second tractor is never the one that drives.
    SceneObject chooser = world.create("CarActive");
    world.addBehaviour<LockedTractorGuard>(chooser);
    auto& active = world.addBehaviour<CarActive>(chooser);
    // The three lists run in parallel: entry 1 in each belongs to the second tractor.
    active.Car = p.vehicles.cars;
    active.Cam = p.vehicles.cams;
    active.Inexit = p.vehicles.inexits;

    // The end-of-mission banner is requested fresh for each mission.
    world.addBehaviour<AdPlacements>(world.create("AdPlacements")).operations = {"HideBottomRightLargeBanner",
                                                                                 "RequestBottomRightLargeBanner"};
}

}  // namespace furrow
