/*
 * Checks that a list of candidate vehicles is narrowed to the one in play, and that an arrow, a
 * chase camera and an orbit camera act on that choice. The TwoTractors fixture creates one tractor
 * off and one on. A test hands the pair to a behaviour before the scene starts, then reads the
 * arrow's position or the camera's target. The arrow is judged frame by frame, the cameras right
 * after they are switched on.
 */
#include <gtest/gtest.h>

#include "behaviours/first_active.hpp"
#include "behaviours/follow_active_car.hpp"
#include "behaviours/hover_above.hpp"
#include "behaviours/orbit_active_car.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Two tractors, the second in play, and their candidate list as the scene wires it.
struct TwoTractors : ::testing::Test {
    TwoTractors() {
        cars = {t.create("Car[0]", {}, false), t.create("Car[1]")};
        cars[0].transform().setPosition({-20, 1, 0});
        cars[1].transform().setPosition({5, 1, 7});
    }

    test::TestWorld t;
    std::vector<SceneObject> cars;
};

TEST(FirstActive, IsTheFirstObjectSwitchedOnInTheHierarchy) {
    test::TestWorld t;
    SceneObject off = t.create("Off", {}, false);
    SceneObject under = t.create("UnderOff", off);  // on itself, but its parent is off
    SceneObject on1 = t.create("On1");
    SceneObject on2 = t.create("On2");
    struct Case {
        std::vector<SceneObject> objects;
        SceneObject expected;
    };
    // An empty list and a list with nothing switched on both give an empty object. With two active
    // ones the list order decides, not the order of creation: on2 stands before on1 in the fourth
    // case and wins.
    const Case cases[] = {
        {{}, {}}, {{off}, {}}, {{off, under}, {}}, {{off, under, on2, on1}, on2}, {{on1, on2}, on1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(firstActive(cases[i].objects), cases[i].expected);
    }
}

TEST_F(TwoTractors, HoverAboveKeepsTheArrowOverTheTractorInPlay) {
    SceneObject arrow = t.create("Arrow");
    t.add<HoverAbove>(arrow).candidates = cars;
    t.startScene();
    t.frame();
    // The tractor stands at height 1, so the arrow hangs 4 above it at 5; below, height 2 gives 6.
    EXPECT_EQ(arrow.transform().position(), (Vec3{5, 5, 7}));

    cars[1].transform().setPosition({6, 2, 9});
    t.frame();
    EXPECT_EQ(arrow.transform().position(), (Vec3{6, 6, 9})) << "it follows, frame by frame";

    // With no tractor in play the arrow stays where it was.
    cars[1].setActive(false);
    t.frame();
    EXPECT_EQ(arrow.transform().position(), (Vec3{6, 6, 9}));
}

TEST_F(TwoTractors, FollowActiveCarAimsTheChaseCameraWhenTheCameraIsSwitchedOn) {
    SceneObject cam = t.create("Camera1", {}, false);
    cam.components()->chaseCamera = ChaseCameraData{};
    t.add<FollowActiveCar>(cam).candidates = cars;
    t.startScene();
    EXPECT_FALSE(ChaseCameraTarget(cam).target()) << "an inactive camera has not chosen yet";

    cam.setActive(true);
    EXPECT_EQ(ChaseCameraTarget(cam).target(), cars[1]) << "chosen inside the call that switches it on";

    // The other tractor in play: the next time the camera comes on, it follows that one.
    cam.setActive(false);
    // The swap happens while the camera is off, so the new target has to come from the switch-on
    // that follows.
    cars[1].setActive(false);
    cars[0].setActive(true);
    cam.setActive(true);
    EXPECT_EQ(ChaseCameraTarget(cam).target(), cars[0]);
}

TEST_F(TwoTractors, OrbitActiveCarCirclesTheTractorInPlay) {
    SceneObject cam = t.create("ParkCamera", {}, false);
    cam.components()->orbitCamera = OrbitCameraData{{}, 16.0f, 8.0f};
    t.add<OrbitActiveCar>(cam).candidates = cars;
    t.startScene();
    cam.setActive(true);
    EXPECT_EQ(OrbitCamera(cam).target(), cars[1].transform());
    EXPECT_FLOAT_EQ(cam.components()->orbitCamera->distance, 16.0f) << "only the target changes";
}

}  // namespace
}  // namespace furrow
