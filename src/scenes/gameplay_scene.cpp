#include "scenes/gameplay_scene.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ad_placements.hpp"
#include "behaviours/animationtexture.hpp"
#include "behaviours/check.hpp"
#include "behaviours/check_wheel.hpp"
#include "behaviours/follow_active_car.hpp"
#include "behaviours/hover_above.hpp"
#include "behaviours/orbit_active_car.hpp"
#include "behaviours/rotate.hpp"
#include "behaviours/rotate_car.hpp"
#include "behaviours/rotation.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "engine/vehicle/chase_camera.hpp"
#include "engine/vehicle/vehicle_behaviour.hpp"
#include "engine/vehicle/vehicle_rig.hpp"
#include "hud/hand_on_of.hpp"
#include "hud/on_off.hpp"
#include "hud/pause_game.hpp"
#include "missions/car_active.hpp"
#include "missions/game_play.hpp"
#include "missions/game_play1.hpp"
#include "missions/level_complete.hpp"
#include "missions/level_fail.hpp"
#include "missions/level_manager.hpp"
#include "missions/locked_tractor_guard.hpp"
#include "missions/ride_on_active_car.hpp"
#include "missions/take_over_from_active_car.hpp"
#include "scenes/terrain.hpp"
#include "scenes/ui_builder.hpp"

namespace furrow {

namespace {

constexpr Color kGatePost{0.95f, 0.55f, 0.10f, 1};
constexpr Color kGateBanner{1.0f, 0.85f, 0.15f, 1};
constexpr Color kFinal{0.85f, 0.15f, 0.15f, 1};
constexpr Color kZone{1.0f, 0.82f, 0.1f, 0.85f};
constexpr Color kDelivery{0.2f, 0.85f, 0.3f, 0.85f};

Quat yawRotation(float degrees) { return Quat::axisAngle(Vec3::up(), degrees); }

Vec3 ground(float x, float z, float above = 0.0f) { return {x, TerrainShape::heightAt(x, z) + above, z}; }

class GameplayBuilder {
public:
    GameplayBuilder(World& w, const SceneSetup& s, const SceneServices& services)
        : world(w), setup(s), services(services), ui(w), cargo(s.campaign == Campaign::Cargo) {}
    void build();

private:
    World& world;
    const SceneSetup& setup;
    const SceneServices& services;
    UiBuilder ui;
    bool cargo;

    // Scene objects the controllers' fields point at.
    SceneObject hud, instruction, insText, timerText, checkText, arrow, completePanel, failPanel, nextBtn, paused,
        camera1, camera2, cameraView, parkCamera, join1, join2, sliderGame, loadingAd, thirdCanvas, driveCanvas,
        airHint, a1, a2, pauseMenu, terrain, buttonHand, button1Hand, cameraButton, hands, ster, tillt;
    std::vector<SceneObject> levels, starts, hitches, joinCars, cargoOnCar, cargoInLevel, cars, cams, inexits;

    SceneObject mesh(SceneObject parent, std::string name, std::string meshName, Vec3 localPos, Vec3 scale,
                     Color colour, std::string texture = {}, float yaw = 0, bool active = true) {
        SceneObject o = world.create(std::move(name), parent, active);
        o.transform().setLocalPosition(localPos);
        o.transform().setLocalRotation(yawRotation(yaw));
        o.transform().setLocalScale(scale);
        RendererData r;
        r.mesh = std::move(meshName);
        Material m;
        m.color = colour;
        m.mainTexture = Texture2D{std::move(texture)};
        r.materials.push_back(m);
        o.components()->renderer = r;
        return o;
    }

    static void trigger(SceneObject o, Vec3 size, Vec3 center = {}) {
        ColliderData c;
        c.shape = ColliderShape::Box;
        c.size = size;
        c.center = center;
        c.isTrigger = true;
        o.components()->colliders.push_back(c);
    }

    static void solid(SceneObject o, Vec3 size, Vec3 center = {}) {
        ColliderData c;
        c.shape = ColliderShape::Box;
        c.size = size;
        c.center = center;
        o.components()->colliders.push_back(c);
    }

    SceneObject placed(std::string name, SceneObject parent, Vec3 at, float yaw, bool active = true) {
        SceneObject o = world.create(std::move(name), parent, active);
        o.transform().setPosition(at);
        o.transform().setRotation(yawRotation(yaw));
        return o;
    }

    void buildTerrain() {
        terrain = world.create("Terrain");
        terrain.transform().setPosition(TerrainShape::origin());
        Components& c = *terrain.components();
        ColliderData field;
        field.shape = ColliderShape::HeightField;
        field.mesh = "terrain";
        c.colliders.push_back(field);
        RendererData r;
        r.mesh = "terrain";
        Material m;
        m.mainTexture = Texture2D{"grass"};
        m.mainTextureScale = {TerrainShape::kSize / 12.0f, TerrainShape::kSize / 12.0f};
        r.materials.push_back(m);
        c.renderer = r;
        c.terrain = TerrainData{};
        auto& layers = world.addBehaviour<check>(terrain);
        layers.tex2 = {Texture2D{"grass"}, Texture2D{"dirt"}};
        layers.Terrainn = Terrain(terrain);
        // A cargo that falls off lands on the ground, and the ground fails the mission.
        if (cargo) world.addBehaviour<LevelFail>(terrain);
    }

    void buildFarm() {
        SceneObject farm = world.create("Farm");
        world.create("Directlght", farm)
            .transform()
            .setRotation(Quat::lookRotation(normalize(Vec3{-0.4f, -0.8f, 0.45f})));
        const Vec3 barn = ground(-40, 62);
        SceneObject barnObj =
            mesh(farm, "Barn", "box", barn + Vec3{0, 4, 0}, {14, 8, 10}, {0.62f, 0.16f, 0.12f, 1}, "wood", 20);
        solid(barnObj, {1, 1, 1});
        mesh(farm, "BarnRoof", "box", barn + Vec3{0, 8.6f, 0}, {15, 1.2f, 11}, {0.3f, 0.3f, 0.32f, 1}, "metal", 20);
        const Vec3 silo = ground(-26, 70);
        SceneObject siloObj =
            mesh(farm, "Silo", "cylinder", silo + Vec3{0, 7, 0}, {5, 14, 5}, {0.8f, 0.8f, 0.78f, 1}, "metal");
        solid(siloObj, {1, 1, 1});
        // A weather vane turns on the silo, a crow circles it.
        world.addBehaviour<RotateCar>(
            mesh(farm, "Vane", "arrow", silo + Vec3{0, 15, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}));
        SceneObject crow =
            mesh(farm, "Crow", "sphere", silo + Vec3{6, 17, 0}, {0.6f, 0.4f, 1.0f}, {0.05f, 0.05f, 0.05f, 1});
        world.addBehaviour<Rotate>(crow).target = siloObj;
        // A windmill whose sails the pause menu can set going.
        const Vec3 mill = ground(36, 66);
        mesh(farm, "MillTower", "cylinder", mill + Vec3{0, 6, 0}, {2.5f, 12, 2.5f}, {0.85f, 0.82f, 0.75f, 1});
        a1 = world.create("A1", farm);
        a1.transform().setPosition(mill + Vec3{0, 12, -1.5f});
        a1.components()->animator = AnimatorData{false, "spin", 0};
        mesh(a1, "Sail1", "box", {0, 0, 0}, {0.6f, 9, 0.1f}, {0.95f, 0.95f, 0.9f, 1}, "wood");
        mesh(a1, "Sail2", "box", {0, 0, 0}, {9, 0.6f, 0.1f}, {0.95f, 0.95f, 0.9f, 1}, "wood");
        world.addBehaviour<WheelRotation>(a1).rotspeed = 40.0f;
        a2 = world.create("A2", farm);
        a2.transform().setPosition(barn + Vec3{0, 10, 0});
        a2.components()->animator = AnimatorData{false, "wave", 0};
        mesh(a2, "Flag", "box", {0, 0, 1}, {0.1f, 1, 2}, {0.9f, 0.2f, 0.2f, 1});
        // The farm dog runs round the scarecrow.
        SceneObject scarecrow = mesh(farm, "Scarecrow", "cylinder", ground(20, 52) + Vec3{0, 1.2f, 0},
                                     {0.3f, 2.4f, 0.3f}, {0.6f, 0.45f, 0.25f, 1}, "hay");
        SceneObject dog =
            mesh(farm, "Dog", "box", ground(23, 52) + Vec3{0, 0.35f, 0}, {0.4f, 0.5f, 0.9f}, {0.35f, 0.22f, 0.12f, 1});
        world.addBehaviour<Rotation>(dog).Ambulance = scarecrow;
    }

    // A gate the route passes through: two posts and a banner across a trigger.
    void gate(SceneObject parent, const std::string& name, const std::string& tag, Vec3 at, float yaw, float width,
              bool active, Color banner = kGateBanner) {
        SceneObject g = placed(name, parent, at, yaw, active);
        world.setTag(g, tag);
        trigger(g, {width, 5, 3}, {0, 2.5f, 0});
        mesh(g, "PostL", "box", {-width / 2, 2.5f, 0}, {0.5f, 5, 0.5f}, kGatePost);
        mesh(g, "PostR", "box", {width / 2, 2.5f, 0}, {0.5f, 5, 0.5f}, kGatePost);
        mesh(g, "Banner", "box", {0, 5, 0}, {width + 0.6f, 1.1f, 0.3f}, banner, "checker");
    }

    // A pad to stand on until a bar fills or the hitch takes.
    void zone(SceneObject parent, const std::string& name, const std::string& tag, Vec3 at, float yaw, bool active,
              Color colour) {
        SceneObject z = placed(name, parent, at, yaw, active);
        world.setTag(z, tag);
        trigger(z, {6, 4, 8}, {0, 2, 0});
        mesh(z, "Pad", "plane", {0, 0.08f, 0}, {6, 1, 8}, colour, "checker");
        mesh(z, "Marker", "cone", {0, 4.5f, 0}, {1.2f, 1.6f, 1.2f}, colour);
    }

    void water(SceneObject parent, const WaterPool& pool, int k) {
        const float h = std::max({TerrainShape::heightAt(pool.x - pool.width / 2, pool.z - pool.depth / 2),
                                  TerrainShape::heightAt(pool.x + pool.width / 2, pool.z - pool.depth / 2),
                                  TerrainShape::heightAt(pool.x - pool.width / 2, pool.z + pool.depth / 2),
                                  TerrainShape::heightAt(pool.x + pool.width / 2, pool.z + pool.depth / 2),
                                  TerrainShape::heightAt(pool.x, pool.z)});
        SceneObject w = world.create("Water" + std::to_string(k), parent);
        world.setTag(w, "Water");
        w.transform().setPosition({pool.x, h, pool.z});
        trigger(w, {pool.width, 4, pool.depth}, {0, 0, 0});
        SceneObject surface = mesh(w, "Surface", "plane", {0, 0.12f, 0}, {pool.width, 1, pool.depth},
                                   {0.25f, 0.55f, 0.85f, 0.9f}, "water");
        surface.components()->renderer->materials[0].mainTextureScale = {pool.width / 6, pool.depth / 6};
        world.addBehaviour<Animationtexture>(surface);
    }

    void tree(SceneObject parent, float x, float z, int k) {
        const Vec3 at = ground(x, z);
        SceneObject t = world.create("Tree" + std::to_string(k), parent);
        t.transform().setPosition(at);
        solid(t, {1.2f, 6, 1.2f}, {0, 3, 0});
        mesh(t, "Trunk", "cylinder", {0, 1.8f, 0}, {0.7f, 3.6f, 0.7f}, {0.45f, 0.3f, 0.18f, 1}, "wood");
        mesh(t, "Crown", "sphere", {0, 5, 0}, {4.5f, 4.5f, 4.5f}, {0.2f, 0.5f, 0.2f, 1}, "grass");
    }

    SceneObject towedCarShape(SceneObject parent, std::string name, Color paint, bool active) {
        SceneObject car = world.create(std::move(name), parent, active);
        mesh(car, "Body", "box", {0, 0.9f, 0}, {1.8f, 0.9f, 4.0f}, paint, "metal");
        mesh(car, "Cabin", "box", {0, 1.6f, -0.2f}, {1.6f, 0.7f, 2.0f}, {0.2f, 0.25f, 0.3f, 1});
        for (int w = 0; w < 4; ++w)
            mesh(car, "Wheel" + std::to_string(w), "wheel", {w % 2 ? 0.9f : -0.9f, 0.4f, w < 2 ? 1.3f : -1.3f},
                 {0.3f, 0.8f, 0.8f}, {0.1f, 0.1f, 0.1f, 1}, "tyre");
        return car;
    }

    void buildLevel(int index, const LevelLayout& l) {
        SceneObject root = world.create("Level[" + std::to_string(index) + "]", {}, false);
        levels.push_back(root);
        starts.push_back(placed("PlayerStartingPoint[" + std::to_string(index) + "]", {},
                                ground(l.start.x, l.start.z, 1.2f), l.start.yaw));
        const GroundPose hitch = l.hitch.value_or(l.start);
        hitches.push_back(
            placed("TruckSetPos[" + std::to_string(index) + "]", {}, ground(hitch.x, hitch.z, 1.2f), hitch.yaw));

        // The chain: gates, then what ends the mission.
        SceneObject chain = world.create("CheckPoints", root);
        std::vector<GroundPose> route{l.start};
        route.insert(route.end(), l.checkpoints.begin(), l.checkpoints.end());
        route.push_back(l.endAt);
        auto headingAt = [&](std::size_t k) {
            const GroundPose& a = route[k - 1];
            const GroundPose& b = route[k];
            return std::atan2(b.x - a.x, b.z - a.z) * kRadToDeg;
        };
        const Vec3 first = ground(route[1].x, route[1].z);
        world.create("P1", root).transform().setPosition(first);
        const bool loadingZoneOutside = l.end == LevelEnd::Loading;
        for (std::size_t k = 1; k + 1 < route.size(); ++k)
            gate(chain, "CheckPoint" + std::to_string(k), "CheckPoints", ground(route[k].x, route[k].z),
                 static_cast<float>(headingAt(k)), l.trackWidth, k == 1);
        const Vec3 end = ground(l.endAt.x, l.endAt.z);
        const bool endActive = route.size() == 2;
        switch (l.end) {
            case LevelEnd::EndPoint:
                gate(chain, "EndPoint", "EndPoint", end, l.endAt.yaw, l.trackWidth, endActive, kFinal);
                break;
            case LevelEnd::Hitch:
                zone(chain, "Bus_Park", "Bus_Park", end, l.endAt.yaw, endActive, kZone);
                break;
            case LevelEnd::Delivery:
                zone(chain, "comleting", "comleting", end, l.endAt.yaw, endActive, kDelivery);
                break;
            case LevelEnd::Loading:
                // The last gate stands at the pad, so the counter's two numbers meet there; the pad
                // (outside the chain, as the bar counts nothing) appears with the gate.
                gate(chain, "LastGate", "CheckPoints", end, l.endAt.yaw, l.trackWidth, endActive);
                break;
        }
        if (loadingZoneOutside) {
            const float yaw = l.endAt.yaw;
            const Vec3 ahead = yawRotation(yaw) * Vec3{0, 0, 7};
            SceneObject pad = placed("LoadingZone", root, ground(end.x + ahead.x, end.z + ahead.z), yaw, endActive);
            zone(pad, "Bus_Park", "Bus_Park", pad.transform().position(), yaw, true, kZone);
            const SceneObject lastGate = chain.transform().child(chain.transform().childCount() - 1).object();
            world.addBehaviour<OnOff>(lastGate).tractor = pad;
        }

        for (std::size_t k = 0; k < l.water.size(); ++k) water(root, l.water[k], static_cast<int>(k));
        for (std::size_t k = 0; k < l.trees.size(); ++k) tree(root, l.trees[k].x, l.trees[k].z, static_cast<int>(k));

        if (l.car) {
            SceneObject car =
                towedCarShape(root, "JoinCars[" + std::to_string(joinCars.size()) + "]", {0.2f, 0.4f, 0.8f, 1}, false);
            car.transform().setPosition(ground(l.car->x, l.car->z));
            car.transform().setRotation(yawRotation(l.car->yaw));
            solid(car, {1.9f, 1.6f, 4.1f}, {0, 0.9f, 0});
            joinCars.push_back(car);
        }
        if (l.finish) {
            SceneObject finish = placed("CubeFinish", root, ground(l.finish->x, l.finish->z), l.finish->yaw);
            world.setTag(finish, "CubeFinish");
            trigger(finish, {10, 6, 4}, {0, 3, 0});
            mesh(finish, "FlagL", "box", {-5.5f, 4, 0}, {0.4f, 8, 0.4f}, kFinal);
            mesh(finish, "FlagR", "box", {5.5f, 4, 0}, {0.4f, 8, 0.4f}, kFinal);
            mesh(finish, "Banner", "box", {0, 7.5f, 0}, {11.5f, 1.5f, 0.3f}, {1, 1, 1, 1}, "checker");
        }
        if (cargo) {
            if (l.cargo) {
                SceneObject standing = placed("CargoLevel[" + std::to_string(index) + "]", root,
                                              ground(l.cargo->x, l.cargo->z), l.cargo->yaw);
                mesh(standing, "Bales", "box", {0, 0.8f, 0}, {2.2f, 1.6f, 2.8f}, {0.9f, 0.78f, 0.35f, 1}, "hay");
                solid(standing, {2.2f, 1.6f, 2.8f}, {0, 0.8f, 0});
                cargoInLevel.push_back(standing);
            } else {
                cargoInLevel.push_back(SceneObject{});
            }
        }
    }

    // The cargo that rides on the tractor in play, one per level.
    void buildCargo(int count) {
        for (int i = 0; i < count; ++i) {
            SceneObject c = world.create("Cargo[" + std::to_string(i) + "]", {}, false);
            world.setTag(c, "Cargo");
            RigidBodyData body;
            body.mass = 150.0f;
            c.components()->rigidBody = body;
            solid(c, {1.6f, 1.0f, 1.6f});
            const bool bale = i % 4 == 0 || i % 4 == 3;
            mesh(c, "Load", "box", {}, {1.6f, 1.0f, 1.6f},
                 bale ? Color{0.9f, 0.78f, 0.35f, 1} : Color{0.6f, 0.42f, 0.22f, 1}, bale ? "hay" : "wood");
            world.addBehaviour<RideOnActiveCar>(c);
            cargoOnCar.push_back(c);
        }
    }

    SceneObject camera(std::string name, int depth, bool active) {
        SceneObject c = world.create(std::move(name), {}, active);
        c.components()->camera = CameraData{60.0f, depth};
        return c;
    }

    void tractorShape(SceneObject chassis, const VehicleSpec& design, Color paint) {
        const Vec3 c = design.chassisCenter;
        const Vec3 s = design.chassisSize;
        mesh(chassis, "Hood", "box", c + Vec3{0, -0.1f, s.z * 0.18f}, {s.x * 0.7f, s.y * 0.7f, s.z * 0.62f}, paint,
             "metal");
        mesh(chassis, "Cab", "box", c + Vec3{0, s.y * 0.55f, -s.z * 0.22f}, {s.x * 0.9f, s.y * 0.9f, s.z * 0.36f},
             {0.3f, 0.35f, 0.4f, 0.9f});
        mesh(chassis, "Roof", "box", c + Vec3{0, s.y * 1.02f, -s.z * 0.22f}, {s.x, 0.12f, s.z * 0.42f}, paint);
        mesh(chassis, "Exhaust", "cylinder", c + Vec3{s.x * 0.25f, s.y * 0.6f, s.z * 0.3f}, {0.15f, 1.2f, 0.15f},
             {0.15f, 0.15f, 0.15f, 1});
        mesh(chassis, "Bed", "box", c + Vec3{0, -s.y * 0.25f, -s.z * 0.42f}, {s.x, 0.15f, s.z * 0.3f},
             {0.25f, 0.2f, 0.15f, 1}, "wood");
    }

    SceneObject buildTractor(int index, const VehicleSpec& design, Color paint) {
        SceneObject car = world.create("Car[" + std::to_string(index) + "]", {}, false);
        world.setTag(car, "Player");
        VehicleRig rig = rigVehicle(world, car, design);
        // Low rails around the bed hold a load in ordinary driving.
        const Vec3 c = design.chassisCenter;
        const Vec3 s = design.chassisSize;
        solid(car, {0.15f, 0.6f, 1.6f}, c + Vec3{-s.x / 2, s.y / 2 + 0.3f, -s.z * 0.33f});
        solid(car, {0.15f, 0.6f, 1.6f}, c + Vec3{s.x / 2, s.y / 2 + 0.3f, -s.z * 0.33f});
        solid(car, {s.x, 0.6f, 0.15f}, c + Vec3{0, s.y / 2 + 0.3f, -s.z / 2});
        tractorShape(car, design, paint);
        for (std::size_t w = 0; w < 4; ++w) {
            const float r = w < 2 ? design.frontRadius : design.rearRadius;
            mesh(rig.wheels[w], "Tyre", "wheel", {}, {w < 2 ? 0.35f : 0.55f, r * 2, r * 2}, {0.12f, 0.12f, 0.12f, 1},
                 "tyre");
        }
        world.addBehaviour<TractorController>(car, services.physics, design, services.engine.input().drive, rig.wheels);
        car.components()->audioSource = AudioSourceData{};
        auto& wheels = world.addBehaviour<CheckWheel>(car);
        wheels.WheelLF = WheelCollider(rig.wheels[0]);
        wheels.WheelRf = WheelCollider(rig.wheels[1]);
        wheels.Camera = airHint;
        wheels.pos = 1.0f;

        SceneObject cam = camera("Cam[" + std::to_string(index) + "]", 0, false);
        world.addBehaviour<ChaseCamera>(cam, services.physics, world, car);
        SceneObject label = ui.text("Inexit[" + std::to_string(index) + "]", hud, {{0.5f, 0}, {0, 28}, {280, 40}},
                                    index == 0 ? "FIELD HAND" : "BIG RED", 24, colours::Text, false);
        cars.push_back(car);
        cams.push_back(cam);
        inexits.push_back(label);
        return car;
    }

    // A chase camera that follows whichever tractor is in play.
    SceneObject followingCamera(std::string name, ChaseCameraSettings settings) {
        SceneObject cam = camera(std::move(name), 1, false);
        cam.components()->chaseCamera = ChaseCameraData{};
        world.addBehaviour<FollowActiveCar>(cam).candidates = cars;
        world.addBehaviour<ChaseCamera>(cam, services.physics, world, SceneObject{}, settings);
        return cam;
    }

    template <class Controller>
    void wireShared(Controller& g, SceneObject car, int index) {
        g.LevelCompletePanel = completePanel;
        g.NextBtn = nextBtn;
        g.InstructionPanel = instruction;
        g.TimerText = UiText(timerText);
        g.CheckText = UiText(checkText);
        g.InsText = UiText(insText);
        g.Level = levels;
        for (const LevelLayout& l : layout().levels) g.SetLevelTime.push_back(l.time);
        for (const SceneObject& s : starts) g.PlayerStartingPoint.push_back(s.transform());
        g.Arrow = arrow;
        g.Directlght = SceneObject(&world, world.find("Directlght"));
        g.VehicleCamera = cams[static_cast<std::size_t>(index)];
        g.Camera1 = camera1;
        g.Camera2 = camera2;
        g.CpSound = AudioClip{"checkpoint"};
        g.Source = AudioSource(car);
    }

    const CampaignLayout& layout() const { return setup.levels; }

    void buildControllers() {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const SceneObject car = cars[i];
            if (cargo) {
                auto& g = world.addBehaviour<GamePlay1>(car);
                wireShared(g, car, static_cast<int>(i));
                g.LevelFailPanel = failPanel;
                g.Cargo = cargoOnCar;
                g.CargoLevel = cargoInLevel;
                g.ParkCamera = parkCamera;
                g.SliderGame = Slider(sliderGame);
            } else {
                auto& g = world.addBehaviour<GamePlay>(car);
                wireShared(g, car, static_cast<int>(i));
                g.GameOverPanel = failPanel;
                g.JoinCars = joinCars;
                for (const SceneObject& h : hitches) g.TruckSetPos.push_back(h.transform());
                g.join1 = join1;
                g.join2 = join2;
                g.CameraView = cameraView;
                g.ster = ster;
                g.tillt = tillt;
                g.CanvasDrive = driveCanvas;
                g.CanvasThird = thirdCanvas;
            }
        }
    }

    // The tractor-and-car rig that a hitched tow mission is finished with.
    void buildRig() {
        const VehicleSpec design = VehicleSpec::tractor();
        join1 = world.create("join1", {}, false);
        world.setTag(join1, "Vehicle");
        VehicleRig rig = rigVehicle(world, join1, design);
        join1.components()->animator = AnimatorData{false, "hitch", 0};
        join1.components()->driveController = DriveControllerData{false};
        // The towed car rides behind on its bar; its first-child place is what the hitch animates.
        SceneObject towed = towedCarShape(join1, "JoinedCar", {0.2f, 0.4f, 0.8f, 1}, true);
        towed.transform().setLocalPosition({0, -0.9f, -5.5f});
        towed.components()->animator = AnimatorData{false, "roll", 0};
        mesh(join1, "TowBar", "box", {0, -0.4f, -3.0f}, {0.15f, 0.15f, 1.6f}, {0.2f, 0.2f, 0.2f, 1}, "metal");
        tractorShape(join1, design, {0.2f, 0.6f, 0.25f, 1});
        for (std::size_t w = 0; w < 4; ++w) {
            const float r = w < 2 ? design.frontRadius : design.rearRadius;
            mesh(rig.wheels[w], "Tyre", "wheel", {}, {w < 2 ? 0.35f : 0.55f, r * 2, r * 2}, {0.12f, 0.12f, 0.12f, 1},
                 "tyre");
        }
        world.addBehaviour<CarController>(join1, services.physics, design, services.engine.input().drive, rig.wheels);
        auto& finish = world.addBehaviour<LevelComplete>(join1);
        finish.CompletePanel = completePanel;
        finish.NextBtn = nextBtn;
        finish.GameOverPanel = failPanel;
        finish.CanvasDrive = driveCanvas;
        finish.CanvasThird = thirdCanvas;
        auto& takeOver = world.addBehaviour<TakeOverFromActiveCar>(join1);
        takeOver.replaced = joinCars;

        cameraView = camera("CameraView", 10, false);
        cameraView.components()->orbitCamera = OrbitCameraData{join1.transform(), 14.0f, 6.0f};
        world.addBehaviour<OrbitCameraFollow>(cameraView, services.physics, world, 0.0f);
        world.addBehaviour<LevelManager>(world.create("LevelManager"));
    }

    void buildHud() {
        hud = ui.canvas("GameCanvas", 0);
        // The driving controls lie under the HUD, so its panels (pause, results) cover and block them.
        driveCanvas = ui.canvas("DriveCanvas", -1);
        thirdCanvas = ui.canvas("ThirdCanvas", 1, false);
        // Clear of the top-left banner: time left and gates passed side by side at the top.
        timerText = ui.text("TimerText", hud, {{0.5f, 1}, {-150, -42}, {200, 64}}, "", 54);
        ui.text("TimerCaption", hud, {{0.5f, 1}, {-150, -88}, {200, 30}}, "time left", 22);
        checkText = ui.text("CheckText", hud, {{0.5f, 1}, {150, -42}, {260, 64}}, "", 48);
        ui.text("CheckCaption", hud, {{0.5f, 1}, {150, -88}, {260, 30}}, "checkpoints", 22);
        arrow = mesh({}, "Arrow", "arrow", {}, {4.0f, 2.5f, 3.4f}, {1.0f, 0.42f, 0.08f, 1});
        airHint = ui.text("AirHint", hud, {{0.5f, 0.5f}, {0, 120}, {600, 60}}, "HOLD ON!", 44, colours::Text, false);

        pauseMenu = world.create("PauseMenu", hud);
        auto& pause = world.addBehaviour<PauseGame>(pauseMenu);
        SceneObject pauseButton =
            ui.button("PauseButton", hud, {{1, 1}, {-60, -50}, {90, 80}}, "II", bindTo(pauseMenu, "PGame"));
        cameraButton = ui.button("CameraButton", hud, {{1, 1}, {-170, -50}, {110, 80}}, "CAM", {});
        ui.button("ThirdPause", thirdCanvas, {{1, 1}, {-60, -50}, {90, 80}}, "II", bindTo(pauseMenu, "PGameThird"));

        instruction = ui.panel("InstructionPanel", hud, {{0.5f, 0.5f}, {0, -40}, {760, 420}}, colours::Panel, false);
        ui.text("InstructionTitle", instruction, {{0.5f, 1}, {0, -50}, {700, 60}}, "YOUR MISSION", 44);
        insText = ui.text("InsText", instruction, {{0.5f, 0.5f}, {0, 20}, {700, 200}}, "", 34);
        buttonHand = ui.text("ButtonHand", instruction, {{0.5f, 0}, {170, 60}, {80, 60}}, "<-", 40, colours::Button);
        button1Hand = ui.text("Button1Hand", hud, {{1, 1}, {-60, -120}, {80, 60}}, "^", 44, colours::Button, false);
        hands = world.create("Hints", hud);
        auto& hint = world.addBehaviour<HandOnOf>(hands);
        hint.ButtonHand = buttonHand;
        hint.Button1Hand = button1Hand;

        completePanel = ui.panel("LevelCompletePanel", hud, colours::Panel, false);
        ui.text("CompleteTitle", completePanel, {{0.5f, 0.5f}, {0, 150}, {900, 90}}, "MISSION COMPLETE", 64);
        nextBtn = ui.button("NextBtn", completePanel, {{0.5f, 0.5f}, {0, 10}, {320, 80}}, "NEXT",
                            bindTo(pauseMenu, "Next"), colours::Green);
        ui.button("RestartButton", completePanel, {{0.5f, 0.5f}, {-180, -110}, {300, 72}}, "RESTART",
                  bindTo(pauseMenu, "Reload"));
        ui.button("HomeButton", completePanel, {{0.5f, 0.5f}, {180, -110}, {300, 72}}, "MENU",
                  bindTo(pauseMenu, "Home"));

        failPanel = ui.panel(cargo ? "LevelFailPanel" : "GameOverPanel", hud, Color{0.25f, 0.05f, 0.05f, 0.88f}, false);
        ui.text("FailTitle", failPanel, {{0.5f, 0.5f}, {0, 150}, {900, 90}}, "MISSION FAILED", 64);
        ui.button("RestartButton", failPanel, {{0.5f, 0.5f}, {-180, -40}, {300, 72}}, "TRY AGAIN",
                  bindTo(pauseMenu, "Reload"), colours::Green);
        ui.button("HomeButton", failPanel, {{0.5f, 0.5f}, {180, -40}, {300, 72}}, "MENU", bindTo(pauseMenu, "Home"));

        paused = ui.panel("Paused", hud, colours::Panel, false);
        ui.text("PausedTitle", paused, {{0.5f, 0.5f}, {0, 220}, {900, 90}}, "PAUSED", 64);
        ui.button("ResumeButton", paused, {{0.5f, 0.5f}, {0, 100}, {320, 80}}, "RESUME", bindTo(pauseMenu, "RGame"),
                  colours::Green);
        ui.button("RestartButton", paused, {{0.5f, 0.5f}, {0, 0}, {320, 72}}, "RESTART", bindTo(pauseMenu, "Reload"));
        ui.button("HomeButton", paused, {{0.5f, 0.5f}, {0, -90}, {320, 72}}, "MENU", bindTo(pauseMenu, "Home"));
        // One steering button with three faces; each press sets the next mode.
        ster = ui.button("ster", paused, {{0.5f, 0.5f}, {0, -200}, {420, 72}}, "STEERING: USE WHEEL",
                         bindTo(pauseMenu, "Steer", {}, "PauseGame"));
        tillt = ui.button("tillt", paused, {{0.5f, 0.5f}, {0, -200}, {420, 72}}, "STEERING: USE TILT",
                          bindTo(pauseMenu, "Tilt", {}, "PauseGame"), colours::Button, false);
        SceneObject both = ui.button("Both", paused, {{0.5f, 0.5f}, {0, -200}, {420, 72}}, "STEERING: USE BUTTONS",
                                     bindTo(pauseMenu, "BothWay"), colours::Button, false);
        ui.button("SailsButton", paused, {{0, 0}, {120, 60}, {200, 60}}, "WINDMILL", bindTo(pauseMenu, "A1_Active"));
        ui.button("FlagButton", paused, {{0, 0}, {340, 60}, {200, 60}}, "FLAG", bindTo(pauseMenu, "A2_Active"));
        loadingAd = ui.panel("LoadingAd", hud, Color{0, 0, 0, 0.9f}, false);
        ui.text("LoadingAdText", loadingAd, {{0.5f, 0.5f}, {}, {800, 80}}, "LOADING...", 48);

        pause.Paused = paused;
        pause.ster = ster;
        pause.tillt = tillt;
        pause.Both = both;
        pause.LoadingAd = loadingAd;
        pause.P = Button(pauseButton);
        pause.A1 = a1;
        pause.A2 = a2;
        pause.ThirdCanvas = thirdCanvas;
        pause.DriveCanvas = driveCanvas;

        if (cargo) {
            sliderGame = ui.slider("SliderGame", hud, {{0.5f, 1}, {0, -128}, {360, 26}}, 0.0f, 10.0f, 0.0f, {});
            sliderGame.components()->slider->interactable = false;
        } else {
            // Part of the instructions of the missions with a car to pull: it goes when they close.
            join2 = ui.text("join2", instruction, {{0.5f, 0}, {0, 140}, {700, 40}},
                            "Stand in the yellow zone in front of the car to hitch it", 24, colours::Text, false);
        }
    }

    void bindControllerButtons() {
        // The camera button and the start button reach the controller of the tractor in play.
        const std::string controller = cargo ? "GamePlay1" : "GamePlay";
        SceneObject start =
            ui.button("StartButton", instruction, {{0.5f, 0}, {0, 60}, {260, 76}}, "START", {}, colours::Green);
        for (const SceneObject& car : cars) {
            UiBuilder::alsoBind(start, bindTo(car, "InstExit", {}, controller));
            UiBuilder::alsoBind(cameraButton, bindTo(car, "CameraChange", {}, controller));
        }
        UiBuilder::alsoBind(start, bindTo(hands, "ButtonDown"));
    }

};

void GameplayBuilder::build() {
    buildTerrain();
    buildFarm();
    buildHud();
    for (std::size_t i = 0; i < layout().levels.size(); ++i) buildLevel(static_cast<int>(i), layout().levels[i]);
    buildTractor(0, VehicleSpec::tractor(), {0.15f, 0.55f, 0.2f, 1});
    buildTractor(1, VehicleSpec::heavyTractor(), {0.75f, 0.12f, 0.1f, 1});
    camera1 = followingCamera("Camera1", ChaseCameraSettings{7.0f, 2.6f, 1.6f, 6.0f, 0.5f});
    camera2 = followingCamera("Camera2", ChaseCameraSettings{20.0f, 16.0f, 0.0f, 3.0f, 0.5f});
    if (cargo) {
        buildCargo(static_cast<int>(layout().levels.size()));
        for (const SceneObject& c : cargoOnCar) c.behaviour<RideOnActiveCar>()->candidates = cars;
        parkCamera = camera("ParkCamera", 10, false);
        parkCamera.components()->orbitCamera = OrbitCameraData{{}, 16.0f, 8.0f};
        world.addBehaviour<OrbitActiveCar>(parkCamera).candidates = cars;
        world.addBehaviour<OrbitCameraFollow>(parkCamera, services.physics, world, 12.0f);
    } else {
        buildRig();
        join1.behaviour<TakeOverFromActiveCar>()->candidates = cars;
    }
    world.addBehaviour<HoverAbove>(arrow).candidates = cars;
    buildControllers();
    bindControllerButtons();

    // Before the tractor is chosen: a locked second tractor is never the one that drives.
    SceneObject chooser = world.create("CarActive");
    world.addBehaviour<LockedTractorGuard>(chooser);
    auto& active = world.addBehaviour<CarActive>(chooser);
    active.Car = cars;
    active.Cam = cams;
    active.Inexit = inexits;

    // The end-of-mission banner is requested fresh for each mission.
    world.addBehaviour<AdPlacements>(world.create("AdPlacements")).operations = {"HideBottomRightLargeBanner",
                                                                                 "RequestBottomRightLargeBanner"};
}

}  // namespace

void buildGameplayScene(World& world, const SceneSetup& setup, const SceneServices& services) {
    GameplayBuilder(world, setup, services).build();
}

}  // namespace furrow
