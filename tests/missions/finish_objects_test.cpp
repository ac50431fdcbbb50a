/*
 * Puts finish triggers, cargo hazards, a vehicle activator and a click-to-follow vehicle manager
 * into a simulated world and checks what they do. A typical test stores progress or wires objects,
 * starts the scene, reports a contact or click, and then moves on by physics steps, frames or
 * seconds. Results are read back from preferences, log lines, object states and running sequences.
 * GamePlay and GamePlay1 keep class-wide state that outlives a single world, so the fixtures that
 * touch it reset it before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_script.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "missions/car_active.hpp"
#include "missions/game_play.hpp"
#include "missions/game_play1.hpp"
#include "missions/level_complete.hpp"
#include "missions/level_fail.hpp"
#include "missions/level_manager.hpp"
#include "state/keys.hpp"
#include "test_world.hpp"

namespace furrow {

// Reaches the set-up that no operation of the game calls.
struct CarActiveAccess {
    static void SetLevel(CarActive& c) { c.SetLevel(); }
};

namespace {

// Matches whole lines exactly, so the trailing space in texts such as "2 is the next mission " has
// to be part of the argument.
int countLines(const test::TestWorld& t, std::string_view line) {
    const auto& lines = t.engine.logLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// ---- LevelComplete ----

class LevelCompleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        GamePlay::resetClassWide();
        trigger = t.create("FinishTrigger");
        panel = t.create("CompletePanel", {}, false);
        next = t.create("NextBtn", panel);
        cube = t.create("Cube", "CubeFinish");
        finish = &t.add<LevelComplete>(trigger);
        finish->CompletePanel = panel;
        finish->NextBtn = next;
    }
    void TearDown() override { GamePlay::resetClassWide(); }

    // Starts the scene with the given progress and lets the cube reach the trigger.
    void reachFinish(int level, int missionCheck) {
        // Progress is stored before the scene starts, and one frame runs before the contact so
        // that first-frame set-up is over. triggerEnter reports the contact; the physics step has
        // to follow before a caller checks anything.
        t.prefs.setInt(keys::Level, level);
        t.prefs.setInt(keys::MissionCheck, missionCheck);
        t.startScene();
        t.frame();
        t.triggerEnter(trigger, cube);
        t.physicsStep();
    }
    int running() { return t.engine.sequences().running(*finish, "Complete"); }

    test::TestWorld t;
    SceneObject trigger, panel, next, cube;
    LevelComplete* finish = nullptr;
};

// The expected progress follows one rule: if level equals missionCheckBefore the result is one
// higher, otherwise it stays. Level 4 with 4 stored gives 5, while level 4 with 5 stored leaves 5.
struct UnlockCase {
    int level;
    int missionCheckBefore;
    int missionCheckAfter;
    bool unlocks;  // logs the line and waits 3 s before the panel
    bool nextShown;
};

class LevelCompleteUnlock : public LevelCompleteTest, public ::testing::WithParamInterface<UnlockCase> {};

// A mission at the frontier shows the panel 3 s after the contact and slows time 1 s after that, 4
// s in all. A replayed mission shows the panel in the contact's own physics step and slows time
// after 1 s.
TEST_P(LevelCompleteUnlock, RaisesTheFrontierOnceAndShowsThePanelThenFreezes) {
    const UnlockCase c = GetParam();
    reachFinish(c.level, c.missionCheckBefore);

    // First step, at the contact: muted, the tow countdown told to stop, progress written.
    EXPECT_EQ(t.engine.masterVolume(), 0.0f);
    EXPECT_TRUE(GamePlay::StopCo);
    EXPECT_EQ(t.prefs.getInt(keys::MissionCheck), c.missionCheckAfter);
    EXPECT_EQ(next.activeSelf(), c.nextShown);
    const std::string line = std::to_string(c.missionCheckAfter) + " is the next mission ";
    EXPECT_EQ(countLines(t, line), c.unlocks ? 1 : 0);
    // The contact itself writes "in trigger check" in either case, and the unlocking line is the
    // second one. The exact total also catches stray lines.
    EXPECT_EQ(t.engine.logLines().size(), c.unlocks ? 2u : 1u);

    if (c.unlocks) {
        // Looking at 2.9 s and again 0.1 s later bounds the wait from both sides; the freeze below
        // is bracketed the same way.
        t.seconds(2.9);
        EXPECT_FALSE(panel.activeSelf());
        t.seconds(0.1);
    }
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(t.engine.timeScale(), 1.0f);
    t.seconds(0.95);
    EXPECT_EQ(t.engine.timeScale(), 1.0f);
    t.seconds(0.05);
    EXPECT_EQ(t.engine.timeScale(), 0.0001f);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(t.prefs.getInt(keys::MissionCheck), c.missionCheckAfter);
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelCompleteUnlock,
                         ::testing::Values(
                             // The frontier mission: unlocks the next one, panel 3 s later.
                             UnlockCase{4, 4, 5, true, true},
                             // An earlier mission replayed: nothing written, panel at once.
                             UnlockCase{4, 5, 5, false, true}, UnlockCase{0, 3, 3, false, true},
                             // The last mission: Next hidden, the frontier still raised.
                             UnlockCase{13, 13, 14, true, false}, UnlockCase{13, 14, 14, false, false}));

// Level and MissionCheck are both 2, so a contact wrongly taken for the finish would raise the
// latter to 3. The 5 s run is longer than the 4 s of a full completion, which gives a late effect
// time to show. Unlike the cube, both objects must survive.
TEST_F(LevelCompleteTest, OtherContactsOnlyWriteTheTriggerLine) {
    SceneObject stranger = t.create("Tractor1", "Player");
    SceneObject untagged = t.create("Rock");
    t.prefs.setInt(keys::Level, 2);
    t.prefs.setInt(keys::MissionCheck, 2);
    t.startScene();
    t.frame();
    t.triggerEnter(trigger, stranger);
    t.triggerEnter(trigger, untagged);
    t.physicsStep();
    t.seconds(5.0);
    EXPECT_EQ(t.engine.logLines(), (std::vector<std::string>{"in trigger check", "in trigger check"}));
    EXPECT_FALSE(GamePlay::StopCo);
    EXPECT_EQ(t.engine.masterVolume(), 1.0f);
    EXPECT_EQ(t.prefs.getInt(keys::MissionCheck), 2);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(stranger.valid());
    EXPECT_TRUE(untagged.valid());
}

TEST_F(LevelCompleteTest, EachFinishObjectCompletesOnceAndIsRemoved) {
    // With 1 and 1 the mission is at the frontier, so the completion is still in its 3 s wait when
    // the second cube arrives. A repeated completion would show as a second running sequence or a
    // second unlocking line.
    reachFinish(1, 1);
    EXPECT_FALSE(cube.valid());
    EXPECT_EQ(running(), 1);
    // A mission ends once: a second finish object is removed but completes nothing more.
    SceneObject second = t.create("Cube2", "CubeFinish");
    t.triggerEnter(trigger, second);
    t.physicsStep();
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(running(), 1);
    EXPECT_EQ(t.prefs.getInt(keys::MissionCheck), 2);
    EXPECT_EQ(countLines(t, "2 is the next mission "), 1);
    EXPECT_EQ(countLines(t, "in trigger check"), 2);
}

TEST_F(LevelCompleteTest, FinishAfterTheMissionFailedCompletesNothing) {
    // Level 1 with 1 stored would otherwise unlock mission 2. The flag is raised by hand after the
    // scene start, in place of a real failure, and the contact must then start no sequence and
    // leave progress untouched.
    t.prefs.setInt(keys::Level, 1);
    t.prefs.setInt(keys::MissionCheck, 1);
    t.startScene();
    GamePlay::StopCo = true;  // what every failure raises first
    t.triggerEnter(trigger, cube);
    t.physicsStep();
    t.seconds(5.0);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(t.prefs.getInt(keys::MissionCheck), 1);
    EXPECT_FALSE(t.logged("2 is the next mission "));
}

TEST_F(LevelCompleteTest, AsksForTheInterstitialThenTheBannerAfterThePanel) {
    SimulatedAdNetwork network;
    AdNetworkSystem adTime(network);
    t.engine.setAdSdks(network, network);
    t.engine.addSystem(adTime);
    AdsScript::resetClassWide();
    auto& ads = t.add<AdsScript>(t.create("AdsManager"));
    ads.isTest = true;
    t.prefs.setInt(keys::Level, 3);
    // Level 3 with 5 stored is a replay, so the panel opens at the contact and both ad requests
    // fall into the following second.
    t.prefs.setInt(keys::MissionCheck, 5);
    t.startScene();
    ads.RequestBottomRightLargeBanner();
    t.seconds(1.0);
    ASSERT_TRUE(network.isInterstitialLoaded(ads.Interstitial));
    // Marks how many events loading has already produced, so the slice taken later holds just what
    // came after the contact.
    const std::size_t before = network.events().size();

    t.triggerEnter(trigger, cube);
    t.physicsStep();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(network.events().size(), before);
    t.seconds(1.0);
    const std::vector<std::string_view> asked(network.events().begin() + static_cast<std::ptrdiff_t>(before),
                                              network.events().end());
    // Takes the first occurrence of each event and compares positions, so other events may lie
    // between them without failing the test.
    const auto shown = std::find(asked.begin(), asked.end(), adevent::InterstitialShow);
    const auto banner = std::find(asked.begin(), asked.end(), adevent::BannerShow);
    ASSERT_NE(shown, asked.end());
    ASSERT_NE(banner, asked.end());
    EXPECT_LT(shown - asked.begin(), banner - asked.begin());
    EXPECT_EQ(t.engine.timeScale(), 0.0001f);
    AdsScript::resetClassWide();
}

// ---- LevelFail ----

class LevelFailTest : public ::testing::Test {
protected:
    // Both classes are reset because a hazard reaches the controller through GamePlay1::ins, while
    // the failure it causes raises GamePlay::StopCo.
    void SetUp() override {
        GamePlay::resetClassWide();
        GamePlay1::resetClassWide();
    }
    void TearDown() override {
        GamePlay::resetClassWide();
        GamePlay1::resetClassWide();
    }
    test::TestWorld t;
};

// The flag starts out true and drops once a cargo strike has been passed on. The Failed sequence
// belongs to the controller, not to the hazard, so it is counted there; a second start would make
// the count 2.
TEST_F(LevelFailTest, DroppedCargoFailsTheMissionOnce) {
    auto& controller = t.add<GamePlay1>(t.create("Tractor1", "Player"));
    SceneObject hazard = t.create("Ground");
    auto& fail = t.add<LevelFail>(hazard);
    SceneObject cargo = t.create("Cargo[0]", "Cargo");
    SceneObject vehicle = t.create("Other", "Player");
    t.startScene();
    t.frame();

    // The vehicle or anything else striking it changes nothing.
    t.collisionEnter(hazard, vehicle);
    t.physicsStep();
    EXPECT_TRUE(fail.flag);
    EXPECT_EQ(t.engine.sequences().running(controller, "Failed"), 0);

    t.collisionEnter(hazard, cargo);
    t.physicsStep();
    EXPECT_FALSE(fail.flag);
    EXPECT_EQ(t.engine.sequences().running(controller, "Failed"), 1);
    EXPECT_TRUE(GamePlay::StopCo);

    t.collisionEnter(hazard, cargo);
    t.physicsStep();
    EXPECT_EQ(t.engine.sequences().running(controller, "Failed"), 1);
}

// A strike that finds no controller is not used up: the flag stays true and no failure is raised.
TEST_F(LevelFailTest, WithoutACargoControllerNothingHappens) {
    SceneObject hazard = t.create("Ground");
    auto& fail = t.add<LevelFail>(hazard);
    SceneObject cargo = t.create("Cargo[0]", "Cargo");
    t.startScene();
    t.frame();
    t.collisionEnter(hazard, cargo);
    t.physicsStep();
    EXPECT_TRUE(fail.flag);
    EXPECT_FALSE(GamePlay::StopCo);
}

// The first scene must really have set ins, which the ASSERT proves; otherwise the empty value
// after the second load would mean nothing. The objects are looked up after that load, because
// their handles must belong to the new world.
TEST_F(LevelFailTest, ControllerOfAnUnloadedSceneIsNotFollowed) {
    t.engine.registerScene("Cargo", [](World& w) { w.addBehaviour<GamePlay1>(w.create("Tractor1")); });
    t.engine.registerScene("Hazard", [](World& w) {
        w.addBehaviour<LevelFail>(w.create("Ground"));
        w.setTag(w.create("Cargo[0]"), "Cargo");
    });
    t.engine.loadScene("Cargo");
    t.frame();
    ASSERT_NE(GamePlay1::ins.get(), nullptr);
    t.engine.loadScene("Hazard");
    t.frame();
    EXPECT_EQ(GamePlay1::ins.get(), nullptr);

    const SceneObject hazard = t.world().handle(t.world().find("Ground"));
    const SceneObject cargo = t.world().handle(t.world().find("Cargo[0]"));
    t.collisionEnter(hazard, cargo);
    t.physicsStep();
    EXPECT_TRUE(hazard.behaviour<LevelFail>()->flag);
    EXPECT_FALSE(GamePlay::StopCo);
}

// ---- CarActive ----

struct CarCase {
    std::optional<int> stored;  // empty: no "CarNo" key
    // Index into all three lists. Stored values 0 and 1 select themselves; a missing key or
    // another number, such as 5 or -1, ends up at 0.
    int shown;
};

class CarActiveChoice : public ::testing::TestWithParam<CarCase> {};

// Car, Cam and Inexit are parallel lists in which entry k belongs to vehicle k. All six objects
// are created active, so the three that are not chosen must be switched off at scene start.
TEST_P(CarActiveChoice, ShowsOnlyTheChosenVehicleWithItsCameraAndCompanion) {
    const CarCase c = GetParam();
    test::TestWorld t;
    if (c.stored) t.prefs.setInt(keys::CarNo, *c.stored);
    auto& activator = t.add<CarActive>(t.create("CarActive"));
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k);
        activator.Car.push_back(t.create("Car[" + n + "]"));
        activator.Cam.push_back(t.create("Cam[" + n + "]"));
        activator.Inexit.push_back(t.create("Inexit[" + n + "]"));
    }
    // Before any first frame.
    t.startScene();
    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(activator.Car[i].activeSelf(), k == c.shown) << "Car " << k;
        EXPECT_EQ(activator.Cam[i].activeSelf(), k == c.shown) << "Cam " << k;
        EXPECT_EQ(activator.Inexit[i].activeSelf(), k == c.shown) << "Inexit " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(CarNo, CarActiveChoice,
                         ::testing::Values(CarCase{0, 0}, CarCase{1, 1}, CarCase{std::nullopt, 0},
                                           // Edited outside the game: the first tractor.
                                           CarCase{5, 0}, CarCase{2, 0}, CarCase{-1, 0}));

// The third entries begin in mixed states, Car[2] off but Cam[2] and Inexit[2] on, so switching
// that whole entry either way would be noticed.
TEST(CarActive, LeavesEntriesBeyondTheSecondAsTheSceneHasThem) {
    test::TestWorld t;
    t.prefs.setInt(keys::CarNo, 1);
    auto& activator = t.add<CarActive>(t.create("CarActive"));
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k);
        activator.Car.push_back(t.create("Car[" + n + "]", {}, k != 2));
        activator.Cam.push_back(t.create("Cam[" + n + "]", {}, k == 2));
        activator.Inexit.push_back(t.create("Inexit[" + n + "]"));
    }
    t.startScene();
    EXPECT_FALSE(activator.Car[0].activeSelf());
    EXPECT_TRUE(activator.Car[1].activeSelf());
    EXPECT_FALSE(activator.Car[2].activeSelf());
    EXPECT_TRUE(activator.Cam[2].activeSelf());
    EXPECT_TRUE(activator.Inexit[2].activeSelf());
}

struct SetLevelCase {
    int level;
    float torque;
    float distance;
    float height;
};

class CarActiveSetLevel : public ::testing::TestWithParam<SetLevelCase> {};

// Both vehicles start with distance 1, height 2 and torque 3, so these numbers in a case mean the
// value is left alone. Level 2 changes nothing, level 1 sets the camera to 15 and 10 but keeps the
// torque, and level 13 changes all three. CarNo is 1, so Car[0] must keep its starting values
// throughout.
TEST_P(CarActiveSetLevel, SetsTheChosenVehiclesCameraAndTorque) {
    const SetLevelCase c = GetParam();
    test::TestWorld t;
    t.prefs.setInt(keys::Level, c.level);
    t.prefs.setInt(keys::CarNo, 1);
    auto& activator = t.add<CarActive>(t.create("CarActive"));
    for (int k = 0; k < 2; ++k) {
        SceneObject car = t.create("Car[" + std::to_string(k) + "]");
        car.components()->chaseCameraConfig = ChaseCameraConfigData{1.0f, 2.0f};
        car.components()->vehicleController = VehicleControllerData{3.0f};
        activator.Car.push_back(car);
        activator.Cam.push_back(t.create("Cam"));
        activator.Inexit.push_back(t.create("Inexit"));
    }
    t.startScene();
    CarActiveAccess::SetLevel(activator);
    const Components& chosen = *activator.Car[1].components();
    EXPECT_EQ(chosen.vehicleController->engineTorque, c.torque);
    EXPECT_EQ(chosen.chaseCameraConfig->distance, c.distance);
    EXPECT_EQ(chosen.chaseCameraConfig->height, c.height);
    const Components& other = *activator.Car[0].components();
    EXPECT_EQ(other.vehicleController->engineTorque, 3.0f);
    EXPECT_EQ(other.chaseCameraConfig->distance, 1.0f);
    EXPECT_EQ(other.chaseCameraConfig->height, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, CarActiveSetLevel,
                         ::testing::Values(SetLevelCase{0, 3, 8, 5}, SetLevelCase{12, 3, 8, 5},
                                           SetLevelCase{16, 3, 8, 5}, SetLevelCase{1, 3, 15, 10},
                                           SetLevelCase{17, 3, 15, 10}, SetLevelCase{13, 15000, 15, 10},
                                           SetLevelCase{2, 3, 1, 2}, SetLevelCase{14, 3, 1, 2}));

// ---- LevelManager ----

// Answers every ray with the object the test points at, or with nothing.
class PointedPhysics final : public PhysicsBackend {
public:
    void step(World&, float, std::vector<ContactEvent>&) override {}
    std::optional<RaycastHit> raycast(World&, Vec3 origin, Vec3 direction, float maxDistance) override {
        // Recorded before the check for a target, so a ray that hits nothing still counts and its
        // arguments can be inspected.
        ++rays;
        lastOrigin = origin;
        lastDirection = direction;
        lastMaxDistance = maxDistance;
        if (!pointed) return std::nullopt;
        // The hit point is the object's own position, whatever the ray's origin and direction, so
        // a test chooses the result just by setting pointed.
        return RaycastHit{pointed, pointed.transform().position(), 10.0f};
    }
    void sceneUnloading(World&) override {}

    SceneObject pointed;
    int rays = 0;
    Vec3 lastOrigin;
    Vec3 lastDirection;
    float lastMaxDistance = 0.0f;
};

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.engine.setPhysics(physics);
        camera = t.create("Main Camera");
        camera.transform().setPosition({0, 5, -10});
        camera.components()->camera = CameraData{};
        camera.components()->orbitCamera = OrbitCameraData{};
        a = vehicle("Car A");
        b = vehicle("Car B");
        manager = &t.add<LevelManager>(t.create("LevelManager"));
        follow(a);
        t.startScene();
    }
    // Gives the object both the Vehicle tag and a drive controller. Scenery and Barn in the tests
    // below have neither and serve as non-vehicles.
    SceneObject vehicle(std::string name) {
        SceneObject v = t.create(std::move(name), "Vehicle");
        v.components()->driveController = DriveControllerData{};
        return v;
    }
    void follow(SceneObject o) { OrbitCamera(camera).setTarget(o.transform()); }
    [[nodiscard]] Transform followed() const { return OrbitCamera(camera).target(); }
    [[nodiscard]] static bool driven(SceneObject v) { return DriveController(v).enabled(); }
    // Button 0 is the primary and 1 the secondary. The press lasts for the single frame run here,
    // and the ray counts in the tests rely on that.
    void click(int button, Vec2 at = {640, 360}) {
        t.engine.input().pointer = at;
        t.engine.input().mouseDown[static_cast<std::size_t>(button)] = true;
        t.frame();
    }

    test::TestWorld t;
    PointedPhysics physics;
    SceneObject camera, a, b;
    LevelManager* manager = nullptr;
};

// Driving is decided anew from the camera's target, so moving the target to Car C takes the
// controls from Car A on the next frame. Car C also appears after the scene start; a list gathered
// just once would still hold 2 vehicles.
TEST_F(LevelManagerTest, OnlyTheFollowedVehicleIsDriven) {
    t.frame();
    EXPECT_TRUE(driven(a));
    EXPECT_FALSE(driven(b));
    EXPECT_EQ(manager->vehicles.size(), 2u);

    // Vehicles are gathered afresh every frame.
    SceneObject c = vehicle("Car C");
    follow(c);
    t.frame();
    EXPECT_FALSE(driven(a));
    EXPECT_TRUE(driven(c));
    EXPECT_EQ(manager->vehicles.size(), 3u);

    // A target that is no vehicle of the list: nobody drives.
    follow(t.create("Scenery"));
    t.frame();
    EXPECT_FALSE(driven(a) || driven(b) || driven(c));
}

// In the click's own frame the target moves to Car B while Car A still has the controls; the
// following frame hands them over. The ray has to start at the camera and reach at least 1e6, so
// that distance does not keep a vehicle from being picked.
TEST_F(LevelManagerTest, SecondaryClickOnAVehicleSwitchesDrivingFromTheNextFrame) {
    t.frame();
    physics.pointed = b;
    click(1, {100, 200});
    EXPECT_EQ(physics.rays, 1);
    EXPECT_EQ(physics.lastOrigin, camera.transform().position());
    EXPECT_GE(physics.lastMaxDistance, 1e6f);
    EXPECT_EQ(followed(), b.transform());
    EXPECT_EQ(manager->hit.object, b);
    EXPECT_TRUE(driven(a));
    EXPECT_FALSE(driven(b));
    t.frame();
    EXPECT_FALSE(driven(a));
    EXPECT_TRUE(driven(b));
    EXPECT_EQ(physics.rays, 1);
}

// A primary click casts no ray, a hit on the barn is recorded in hit but leaves the target alone,
// and a miss clears hit so that no earlier object stays in it. One more frame runs before the
// final checks, because a change of driver would show only then.
TEST_F(LevelManagerTest, PrimaryClickAndRaysThatMissAVehiclePickNothing) {
    t.frame();
    physics.pointed = b;
    click(0);
    EXPECT_EQ(physics.rays, 0);

    physics.pointed = t.create("Barn");
    click(1);
    EXPECT_EQ(physics.rays, 1);
    EXPECT_EQ(manager->hit.object, physics.pointed);

    physics.pointed = {};
    click(1);
    EXPECT_EQ(physics.rays, 2);
    EXPECT_FALSE(manager->hit.object.valid());

    t.frame();
    EXPECT_EQ(followed(), a.transform());
    EXPECT_TRUE(driven(a));
    EXPECT_FALSE(driven(b));
}

}  // namespace
}  // namespace furrow
