#include "behaviours/car_movenment.hpp"
#include "behaviours/check_wheel.hpp"
#include "behaviours/follow_active_car.hpp"
#include "behaviours/orbit_active_car.hpp"
#include "behaviours/rolling_wheels.hpp"
#include "behaviours/wheel_rotation.hpp"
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

// The tractor's body, and a tyre on each wheel object that rolls as the tractor moves and, in
// front, turns as it steers.
void tractorShape(Builder& b, const VehicleRig& rig, const VehicleDesign& design, int index) {
    World& world = b.world;
    b.model(rig.chassis, "Body", models::tractor(index), {});
    std::array<SceneObject, 4> shown;
    for (std::size_t w = 0; w < 4; ++w) {
        const bool front = w < 2;
        const float r = front ? design.frontRadius : design.rearRadius;
        // The right-hand tyres are the left-hand ones mirrored, their faces out.
        const float side = w % 2 ? -1.0f : 1.0f;
        shown[w] = b.model(rig.wheels[w], "Tyre", models::tractorTyre(index, front), {}, 0,
                           {side * models::tractorTyreWidth(index, front), r, r});
    }
    SceneObject steering = world.create("SteeringAngle", rig.chassis);
    steering.components()->slider = SliderData{-90.0f, 90.0f, 0.0f, {}, false};
    auto& roll = world.addBehaviour<RollingWheels>(rig.chassis);
    roll.tyres.assign(shown.begin(), shown.end());
    roll.radii = {design.frontRadius, design.frontRadius, design.rearRadius, design.rearRadius};
    roll.steering = Slider(steering);
    roll.steeredBy = WheelCollider(rig.wheels[0]);
    auto& steer = world.addBehaviour<CarMovenment>(rig.chassis);
    steer.mainSlider = Slider(steering);
    steer.WheelFL = shown[0];
    steer.WheelFR = shown[1];
    steer.FL = WheelCollider(rig.wheels[0]);
    steer.FR = WheelCollider(rig.wheels[1]);
    for (const SceneObject& tyre : shown) world.addBehaviour<WheelRotation>(tyre);
}

void buildTractor(Builder& b, Vehicles& out, const Hud& hud, int index, const VehicleDesign& design) {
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
    tractorShape(b, rig, design, index);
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
        b.model(c, "Load", models::cargoLoad(i % 4 == 0 || i % 4 == 3), {});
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
    const VehicleDesign design = VehicleDesign::tractor();
    out.join1 = world.create("join1", {}, false);
    world.setTag(out.join1, "Vehicle");
    VehicleRig rig = rigVehicle(world, out.join1, design);
    out.join1.components()->animator = AnimatorData{false, "hitch", 0};
    out.join1.components()->driveController = DriveControllerData{false};
    // The towed car rides behind on its bar; its first-child place is what the hitch animates.
    SceneObject towed = b.towedCarShape(out.join1, "JoinedCar", {0.2f, 0.4f, 0.8f, 1}, true, true);
    towed.transform().setLocalPosition({0, -0.9f, -5.5f});
    towed.components()->animator = AnimatorData{false, "roll", 0};
    b.mesh(out.join1, "TowBar", "box", {0, -0.4f, -2.8f}, {0.15f, 0.15f, 2.0f}, {0.2f, 0.2f, 0.2f, 1}, "metal");
    tractorShape(b, rig, design, 0);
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
    buildTractor(b, out, hud, 0, VehicleDesign::tractor());
    buildTractor(b, out, hud, 1, VehicleDesign::heavyTractor());
    out.camera1 = followingCamera(b, out, "Camera1", kCloseView);
    out.camera2 = followingCamera(b, out, "Camera2", kHighView);
    if (b.cargo)
        buildCargo(b, out);
    else
        buildRig(b, out, hud, levels);
    return out;
}

}  // namespace furrow::gameplay
