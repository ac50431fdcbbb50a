#include "behaviours/check_wheel.hpp"
#include "behaviours/follow_active_car.hpp"
#include "behaviours/orbit_active_car.hpp"
#include "engine/vehicle/chase_camera.hpp"
#include "engine/vehicle/vehicle_behaviour.hpp"
#include "engine/vehicle/vehicle_rig.hpp"
#include "missions/level_complete.hpp"
#include "missions/level_manager.hpp"
#include "missions/ride_on_active_car.hpp"
#include "missions/take_over_from_active_car.hpp"
#include "scenes/gameplay_parts.hpp"

namespace furrow::gameplay {

namespace {

// The camera cycle's views, each looking ahead of the tractor along its heading: the tractor's own
// chase camera, a low one just over the cab that sees far down the way, and a high one that shows
// the ground around the route.
constexpr ChaseCameraSettings kChaseView{9.0f, 4.2f, 1.4f, 4.0f, 0.5f, 4.0f};
constexpr ChaseCameraSettings kCloseView{4.5f, 2.9f, 2.0f, 6.0f, 0.5f, 20.0f};
constexpr ChaseCameraSettings kHighView{10.0f, 18.0f, 0.0f, 3.0f, 0.5f, 6.0f};
// Behind the hitched rig and high enough to see over the car in tow to the way ahead.
constexpr ChaseCameraSettings kRigView{18.0f, 9.0f, 1.5f, 3.0f, 0.5f, 6.0f};

void tractorShape(Builder& b, SceneObject chassis, const VehicleSpec& design, Color paint) {
    const Vec3 c = design.chassisCenter;
    const Vec3 s = design.chassisSize;
    b.mesh(chassis, "Hood", "box", c + Vec3{0, -0.1f, s.z * 0.18f}, {s.x * 0.7f, s.y * 0.7f, s.z * 0.62f}, paint,
           "metal");
    b.mesh(chassis, "Cab", "box", c + Vec3{0, s.y * 0.55f, -s.z * 0.22f}, {s.x * 0.9f, s.y * 0.9f, s.z * 0.36f},
           {0.3f, 0.35f, 0.4f, 0.9f});
    b.mesh(chassis, "Roof", "box", c + Vec3{0, s.y * 1.02f, -s.z * 0.22f}, {s.x, 0.12f, s.z * 0.42f}, paint);
    b.mesh(chassis, "Exhaust", "cylinder", c + Vec3{s.x * 0.25f, s.y * 0.6f, s.z * 0.3f}, {0.15f, 1.2f, 0.15f},
           {0.15f, 0.15f, 0.15f, 1});
    b.mesh(chassis, "Bed", "box", c + Vec3{0, -s.y * 0.25f, -s.z * 0.42f}, {s.x, 0.15f, s.z * 0.3f},
           {0.25f, 0.2f, 0.15f, 1}, "wood");
}

void tyres(Builder& b, const VehicleRig& rig, const VehicleSpec& design) {
    for (std::size_t w = 0; w < 4; ++w) {
        const float r = w < 2 ? design.frontRadius : design.rearRadius;
        b.mesh(rig.wheels[w], "Tyre", "wheel", {}, {w < 2 ? 0.35f : 0.55f, r * 2, r * 2}, {0.12f, 0.12f, 0.12f, 1},
               "tyre");
    }
}

void buildTractor(Builder& b, Vehicles& out, const Hud& hud, int index, const VehicleSpec& design, Color paint) {
    World& world = b.world;
    SceneObject car = world.create("Car[" + std::to_string(index) + "]", {}, false);
    world.setTag(car, "Player");
    VehicleRig rig = rigVehicle(world, car, design);
    // Low rails around the bed hold a load in ordinary driving.
    const Vec3 c = design.chassisCenter;
    const Vec3 s = design.chassisSize;
    Builder::solid(car, {0.15f, 0.6f, 1.6f}, c + Vec3{-s.x / 2, s.y / 2 + 0.3f, -s.z * 0.33f});
    Builder::solid(car, {0.15f, 0.6f, 1.6f}, c + Vec3{s.x / 2, s.y / 2 + 0.3f, -s.z * 0.33f});
    Builder::solid(car, {s.x, 0.6f, 0.15f}, c + Vec3{0, s.y / 2 + 0.3f, -s.z / 2});
    tractorShape(b, car, design, paint);
    tyres(b, rig, design);
    world.addBehaviour<TractorController>(car, b.services.physics, design, b.services.engine.input().drive, rig.wheels);
    car.components()->audioSource = AudioSourceData{};
    auto& wheels = world.addBehaviour<CheckWheel>(car);
    wheels.WheelLF = WheelCollider(rig.wheels[0]);
    wheels.WheelRf = WheelCollider(rig.wheels[1]);
    wheels.Camera = hud.airHint;
    wheels.pos = 1.0f;

    SceneObject cam = b.camera("Cam[" + std::to_string(index) + "]", 0, false);
    world.addBehaviour<ChaseCamera>(cam, b.services.physics, world, car, kChaseView);
    SceneObject label = b.ui.text("Inexit[" + std::to_string(index) + "]", hud.hud, {{0.5f, 0}, {0, 28}, {280, 40}},
                                  index == 0 ? "FIELD HAND" : "BIG RED", 24, colours::Text, false);
    out.cars.push_back(car);
    out.cams.push_back(cam);
    out.inexits.push_back(label);
}

// A chase camera that follows whichever tractor is in play.
SceneObject followingCamera(Builder& b, const Vehicles& v, std::string name, ChaseCameraSettings settings) {
    SceneObject cam = b.camera(std::move(name), 1, false);
    cam.components()->chaseCamera = ChaseCameraData{};
    b.world.addBehaviour<FollowActiveCar>(cam).candidates = v.cars;
    b.world.addBehaviour<ChaseCamera>(cam, b.services.physics, b.world, SceneObject{}, settings);
    return cam;
}

// The cargo that rides on the tractor in play, one per level, and the camera that circles it
// when it is parked.
void buildCargo(Builder& b, Vehicles& out) {
    World& world = b.world;
    for (std::size_t i = 0; i < b.layout().levels.size(); ++i) {
        SceneObject c = world.create("Cargo[" + std::to_string(i) + "]", {}, false);
        world.setTag(c, "Cargo");
        RigidBodyData body;
        body.mass = 150.0f;
        c.components()->rigidBody = body;
        Builder::solid(c, {1.6f, 1.0f, 1.6f});
        const bool bale = i % 4 == 0 || i % 4 == 3;
        b.mesh(c, "Load", "box", {}, {1.6f, 1.0f, 1.6f},
               bale ? Color{0.9f, 0.78f, 0.35f, 1} : Color{0.6f, 0.42f, 0.22f, 1}, bale ? "hay" : "wood");
        world.addBehaviour<RideOnActiveCar>(c).candidates = out.cars;
        out.cargoOnCar.push_back(c);
    }
    out.parkCamera = b.camera("ParkCamera", 10, false);
    out.parkCamera.components()->orbitCamera = OrbitCameraData{{}, 16.0f, 8.0f};
    world.addBehaviour<OrbitActiveCar>(out.parkCamera).candidates = out.cars;
    world.addBehaviour<OrbitCameraFollow>(out.parkCamera, b.services.physics, world, 12.0f);
}

// The tractor-and-car rig that a hitched tow mission is finished with.
void buildRig(Builder& b, Vehicles& out, const Hud& hud, const Levels& levels) {
    World& world = b.world;
    const VehicleSpec design = VehicleSpec::tractor();
    out.join1 = world.create("join1", {}, false);
    world.setTag(out.join1, "Vehicle");
    VehicleRig rig = rigVehicle(world, out.join1, design);
    out.join1.components()->animator = AnimatorData{false, "hitch", 0};
    out.join1.components()->driveController = DriveControllerData{false};
    // The towed car rides behind on its bar; its first-child place is what the hitch animates.
    SceneObject towed = b.towedCarShape(out.join1, "JoinedCar", {0.2f, 0.4f, 0.8f, 1}, true);
    towed.transform().setLocalPosition({0, -0.9f, -5.5f});
    towed.components()->animator = AnimatorData{false, "roll", 0};
    b.mesh(out.join1, "TowBar", "box", {0, -0.4f, -3.0f}, {0.15f, 0.15f, 1.6f}, {0.2f, 0.2f, 0.2f, 1}, "metal");
    tractorShape(b, out.join1, design, {0.2f, 0.6f, 0.25f, 1});
    tyres(b, rig, design);
    world.addBehaviour<CarController>(out.join1, b.services.physics, design, b.services.engine.input().drive,
                                      rig.wheels);
    auto& finish = world.addBehaviour<LevelComplete>(out.join1);
    finish.CompletePanel = hud.completePanel;
    finish.NextBtn = hud.nextBtn;
    finish.GameOverPanel = hud.failPanel;
    finish.CanvasDrive = hud.driveCanvas;
    finish.CanvasThird = hud.thirdCanvas;
    auto& takeOver = world.addBehaviour<TakeOverFromActiveCar>(out.join1);
    takeOver.replaced = levels.joinCars;
    takeOver.candidates = out.cars;

    out.cameraView = b.camera("CameraView", 10, false);
    // The orbit camera data names the vehicle in play, which a secondary click may change.
    out.cameraView.components()->orbitCamera =
        OrbitCameraData{out.join1.transform(), kRigView.distance, kRigView.height};
    world.addBehaviour<ChaseCamera>(out.cameraView, b.services.physics, world, SceneObject{}, kRigView);
    world.addBehaviour<LevelManager>(world.create("LevelManager"));
}

}  // namespace

Vehicles buildVehicles(Builder& b, const Hud& hud, const Levels& levels) {
    Vehicles out;
    buildTractor(b, out, hud, 0, VehicleSpec::tractor(), {0.15f, 0.55f, 0.2f, 1});
    buildTractor(b, out, hud, 1, VehicleSpec::heavyTractor(), {0.75f, 0.12f, 0.1f, 1});
    out.camera1 = followingCamera(b, out, "Camera1", kCloseView);
    out.camera2 = followingCamera(b, out, "Camera2", kHighView);
    if (b.cargo)
        buildCargo(b, out);
    else
        buildRig(b, out, hud, levels);
    return out;
}

}  // namespace furrow::gameplay
