/*
 * Builds small worlds in code to check three behaviours that depend on which tractor is in play:
 * one places cargo, one swaps in a towing rig, one picks the tractor when a scene starts. The
 * cargo and rig tests share a fixture holding the candidate tractors; each starts the scene with
 * its own object inactive and then switches it on, so what is checked comes from the switching on.
 * The guard tests are driven by a table instead: stored numbers go in before the scene starts, and
 * afterwards the active objects are compared with the expected index.
 */
#include <gtest/gtest.h>

#include "missions/car_active.hpp"
#include "missions/locked_tractor_guard.hpp"
#include "missions/ride_on_active_car.hpp"
#include "missions/take_over_from_active_car.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Compares axis by axis, so a failure names the axis that is off. The tolerance takes up the
// rounding that comes from turning offsets by a quaternion.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Two tractors, the second in play: at (10, 1, 0), turned to face +x.
struct TwoTractors : ::testing::Test {
    // Car[0] is created inactive and Car[1] active, so a behaviour that simply took the first
    // candidate would land near x = -30 and fail the position checks.
    TwoTractors() {
        cars = {t.create("Car[0]", {}, false), t.create("Car[1]")};
        cars[0].transform().setPosition({-30, 1, 0});
        cars[1].transform().setPosition({10, 1, 0});
        // A quarter turn about the upright takes forward from +z to +x, which is why offsets
        // behind the tractor show up in x below.
        cars[1].transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    }

    test::TestWorld t;
    std::vector<SceneObject> cars;
};

// The expected places follow from one offset, 1.3 behind and 2 up: 10 - 1.3 = 8.7 and 1 + 2 = 3.
// With the tractor moved to x = 20, the same offset gives 18.7.
TEST_F(TwoTractors, CargoIsPlacedOnTheBedOfTheTractorInPlayEachTimeItIsSwitchedOn) {
    SceneObject cargo = t.create("Cargo[0]", {}, false);
    t.add<RideOnActiveCar>(cargo).candidates = cars;
    t.startScene();
    cargo.setActive(true);
    // The bed is behind the cab and above the chassis; behind is -x for a tractor facing +x.
    expectNear(cargo.transform().position(), {8.7f, 3.0f, 0.0f});
    EXPECT_NEAR(dot(cargo.transform().forward(), Vec3{1, 0, 0}), 1.0f, 1e-5f);

    // While it rides, physics carries it; the behaviour places it only when it comes on.
    cars[1].transform().setPosition({20, 1, 0});
    // A whole frame runs after the move, so a behaviour that followed the tractor on each update
    // would be caught here.
    t.frame();
    expectNear(cargo.transform().position(), {8.7f, 3.0f, 0.0f});
    // The cargo is already active, so it has to go off before it can come on again and be placed
    // anew.
    cargo.setActive(false);
    cargo.setActive(true);
    expectNear(cargo.transform().position(), {18.7f, 3.0f, 0.0f});
}

// With Car[1] switched off too, no candidate is active. The position is compared exactly because
// nothing should have been computed or written.
TEST_F(TwoTractors, CargoWithNoTractorInPlayStaysWhereItStands) {
    cars[1].setActive(false);
    SceneObject cargo = t.create("Cargo[0]", {}, false);
    cargo.transform().setPosition({3, 4, 5});
    t.add<RideOnActiveCar>(cargo).candidates = cars;
    t.startScene();
    cargo.setActive(true);
    EXPECT_EQ(cargo.transform().position(), (Vec3{3, 4, 5}));
}

// The hand-over has three effects to check together: the standing car goes off, the rig takes the
// tractor's position and heading, and the tractor drops by 500, from y = 1 to y = -499, with x and
// z kept.
TEST_F(TwoTractors, RigTakesThePlaceOfTheTractorAtTheHitch) {
    SceneObject standing = t.create("JoinCars[0]");
    SceneObject rig = t.create("join1", {}, false);
    auto& takeOver = t.add<TakeOverFromActiveCar>(rig);
    takeOver.candidates = cars;
    takeOver.replaced = {standing};
    t.startScene();
    rig.setActive(true);
    EXPECT_FALSE(standing.activeSelf()) << "the car standing at the hitch is now the one in tow";
    expectNear(rig.transform().position(), {10, 1, 0});
    EXPECT_NEAR(dot(rig.transform().forward(), Vec3{1, 0, 0}), 1.0f, 1e-5f);
    // The tractor stays in play, far below, so its mission goes on running.
    EXPECT_TRUE(cars[1].activeSelf());
    expectNear(cars[1].transform().position(), {10, -499, 0});
    EXPECT_EQ(cars[0].transform().position(), (Vec3{-30, 1, 0})) << "the other tractor is left alone";
}

// Clearing the hitch must not depend on finding a tractor, while moving the rig must. The inactive
// tractor also has to keep its own place rather than be sent below.
TEST_F(TwoTractors, RigWithNoTractorInPlayStillClearsTheHitchButStaysPut) {
    cars[1].setActive(false);
    SceneObject standing = t.create("JoinCars[0]");
    SceneObject rig = t.create("join1", {}, false);
    rig.transform().setPosition({1, 2, 3});
    auto& takeOver = t.add<TakeOverFromActiveCar>(rig);
    takeOver.candidates = cars;
    takeOver.replaced = {standing};
    t.startScene();
    rig.setActive(true);
    EXPECT_FALSE(standing.activeSelf());
    EXPECT_EQ(rig.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(cars[1].transform().position(), (Vec3{10, 1, 0}));
}

// The mission number and the chosen tractor as stored, then the index of the tractor expected to
// be active once the scene has started.
struct GuardCase {
    int missionCheck;
    int carNo;
    int shown;
};

class LockedTractor : public ::testing::TestWithParam<GuardCase> {};

TEST_P(LockedTractor, TheSecondTractorDrivesOnlyOnceItsMissionIsOpen) {
    const GuardCase c = GetParam();
    test::TestWorld t;
    t.prefs.setInt(keys::MissionCheck, c.missionCheck);
    t.prefs.setInt(keys::CarNo, c.carNo);
    SceneObject chooser = t.create("CarActive");
    t.add<LockedTractorGuard>(chooser);
    auto& active = t.add<CarActive>(chooser);
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k);
        active.Car.push_back(t.create("Car[" + n + "]", {}, false));
        active.Cam.push_back(t.create("Cam[" + n + "]", {}, false));
        active.Inexit.push_back(t.create("Inexit[" + n + "]", {}, false));
    }
    // Copies of the handles are taken before the start, so the checks below do not rely on what
    // the behaviours do with their own lists.
    const std::vector<SceneObject> cars = active.Car, cams = active.Cam, labels = active.Inexit;
    t.startScene();
    // Each car is checked together with the camera and label of the same index: the expected set
    // must be on and the other one off, so two cars on at once would fail as well.
    for (std::size_t k = 0; k < 2; ++k) {
        const bool shown = static_cast<int>(k) == c.shown;
        EXPECT_EQ(cars[k].activeSelf(), shown) << "Car " << k;
        EXPECT_EQ(cams[k].activeSelf(), shown) << "Cam " << k;
        EXPECT_EQ(labels[k].activeSelf(), shown) << "Inexit " << k;
    }
    // Falling back to the first tractor must not overwrite the choice: a stored 1 still reads 1
    // even where Car[0] was shown.
    EXPECT_EQ(t.prefs.getInt(keys::CarNo), c.carNo) << "the store is left as it was";
}

// The cases sit on both sides of the threshold: one mission short of it a stored 1 gives tractor
// 0, and exactly at it gives tractor 1. A stored 0 gives tractor 0 whether or not the second is
// open.
INSTANTIATE_TEST_SUITE_P(Missions, LockedTractor,
                         ::testing::Values(GuardCase{0, 1, 0}, GuardCase{rules::SecondTractorOpensAt - 1, 1, 0},
                                           GuardCase{rules::SecondTractorOpensAt, 1, 1},
                                           GuardCase{rules::TowMissions, 1, 1}, GuardCase{0, 0, 0},
                                           GuardCase{rules::SecondTractorOpensAt, 0, 0}));

}  // namespace
}  // namespace furrow
