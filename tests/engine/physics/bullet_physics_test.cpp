/*
 * Runs small scenes through the Bullet-backed physics and checks what game code sees of it:
 * contact calls, resting heights, teleports, ray hits, joints and repeatability. Objects are
 * created first, then the scene is started, then steps of 0.02 seconds are run, and ContactLog
 * components record the calls their object receives as text such as "enter Zone". State flows both
 * ways: transforms and component data changed between steps must reach the simulation, and
 * simulated poses come back into the transforms. Logs keep growing until a test clears them, so
 * the place of a clear decides which steps an expectation covers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/world.hpp"
#include "physics_fixture.hpp"

namespace furrow {
namespace {

using test::boxCollider;
using test::ContactLog;
using test::PhysicsWorld;
using test::sphereCollider;

using Calls = std::vector<std::string>;

// Members are initialised in the order they are declared, so the objects exist before the logs are
// added to them. The zone spans y 0 to 4; the ball's underside starts at 5.5 and falls 1.5 before
// it enters.
struct Triggers : ::testing::Test, PhysicsWorld {
    // A ball dropped into a tall zone comes to rest on the ground inside it.
    Triggers()
        : floor(ground()),
          zone(object("Zone", {0, 2, 0}, {boxCollider({4, 4, 4}, true)})),
          ball(object("Ball", {0, 6, 0}, {sphereCollider(0.5f)}, dynamic())),
          zoneLog(t.add<ContactLog>(zone)),
          ballLog(t.add<ContactLog>(ball)) {}

    // Steps until the ball has entered the zone; returns the steps taken.
    int stepUntilEntered() {
        // Clearing before the step leaves the logs holding the calls of the entry step alone when
        // this returns, which the callers compare exactly.
        for (int i = 1; i <= 200; ++i) {
            ballLog.calls.clear();
            zoneLog.calls.clear();
            step();
            if (ballLog.count("enter Zone") > 0) return i;
        }
        // The callers assert a result above 0, so a ball that never enters fails the test there.
        return -1;
    }

    SceneObject floor;
    SceneObject zone;
    SceneObject ball;
    ContactLog& zoneLog;
    ContactLog& ballLog;
};

TEST_F(Triggers, EntryIsReportedOnceAndStayOnEveryStepFromTheEntryStepOn) {
    t.startScene();
    ASSERT_GT(stepUntilEntered(), 0);
    // Both sides hear of it, and on the entry step the stay follows the entry.
    EXPECT_EQ(ballLog.calls, (Calls{"enter Zone", "stay Zone"}));
    EXPECT_EQ(zoneLog.calls, (Calls{"enter Ball", "stay Ball"}));
    ballLog.calls.clear();
    zoneLog.calls.clear();
    steps(150);  // the ball lands and rests inside the zone
    EXPECT_EQ(ballLog.count("enter Zone"), 0);
    // One stay per step, with no gap once the ball has landed and lies still.
    EXPECT_EQ(ballLog.count("stay Zone"), 150);
    EXPECT_EQ(zoneLog.count("stay Ball"), 150);
    // The entry happens high above the ground, so the landing falls within these 150 steps and is
    // counted once.
    EXPECT_EQ(ballLog.count("hit Ground"), 1);
}

TEST_F(Triggers, LeavingEndsTheStaysAndComingBackIsANewEntry) {
    t.startScene();
    ASSERT_GT(stepUntilEntered(), 0);
    // The zone ends at x 2, so this takes the ball out in one jump, without it passing through the
    // side.
    ball.transform().setPosition({20, 0.5f, 0});
    ballLog.calls.clear();
    steps(5);
    EXPECT_EQ(ballLog.count("stay Zone"), 0);
    ball.transform().setPosition({0, 1, 0});
    step();
    EXPECT_EQ(ballLog.count("enter Zone"), 1);
}

TEST_F(Triggers, InactiveZoneTakesNoPartUntilActivatedAgain) {
    zone.setActive(false);
    t.startScene();
    steps(100);
    // The ball falls straight through where the zone would be; the one call allowed is its
    // landing.
    EXPECT_TRUE(ballLog.calls.empty() || ballLog.calls == Calls{"hit Ground"});
    EXPECT_EQ(ballLog.count("enter Zone"), 0);
    // Switched on around the resting ball: an entry, then a stay every step.
    zone.setActive(true);
    ballLog.calls.clear();
    steps(3);
    EXPECT_EQ(ballLog.calls, (Calls{"enter Zone", "stay Zone", "stay Zone", "stay Zone"}));
    zone.setActive(false);
    ballLog.calls.clear();
    steps(3);
    EXPECT_TRUE(ballLog.calls.empty());
}

TEST_F(Triggers, ZoneUnderAnInactiveParentDoesNotFire) {
    // The zone itself stays active here; its parent alone keeps it out of the simulation.
    SceneObject root = t.create("LevelRoot", {}, false);
    zone.transform().setParent(root.transform());
    t.startScene();
    steps(100);
    EXPECT_EQ(ballLog.count("enter Zone"), 0);
    EXPECT_EQ(ballLog.count("stay Zone"), 0);
}

// Between steps that see no change of the scene's structure only the objects with bodies are
// looked at; what game code changes on them in place still reaches the simulation.
struct InPlaceChange {
    const char* what;
    void (*apply)(SceneObject zone);
};

// Triggers already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ZoneChangedInPlace : public Triggers, public ::testing::WithParamInterface<InPlaceChange> {};

TEST_P(ZoneChangedInPlace, ReachesTheRestingBallOnTheNextStep) {
    // Now spans x 4 to 8, clear of the ball, which reaches x 0.5.
    zone.transform().setPosition({6, 2, 0});
    t.startScene();
    steps(100);  // the ball rests at the origin, beside the zone
    ASSERT_EQ(ballLog.count("enter Zone"), 0);
    const std::uint64_t version = t.world().structureVersion();
    GetParam().apply(zone);
    // Guards the premise: had the change counted as structural, the test would no longer cover the
    // path for changes made in place.
    ASSERT_EQ(t.world().structureVersion(), version);
    ballLog.calls.clear();
    step();
    EXPECT_EQ(ballLog.calls, (Calls{"enter Zone", "stay Zone"}));
}

// All three changes bring the zone over the ball at x 0. Grown to 16 wide around x 6 it spans -2
// to 14, scaling 4 by 4 gives the same span, and the move puts it back at the origin.
INSTANTIATE_TEST_SUITE_P(Physics, ZoneChangedInPlace,
                         ::testing::Values(InPlaceChange{"ColliderGrown",
                                                         [](SceneObject z) {
                                                             z.components()->colliders[0].size = {16, 4, 16};
                                                         }},
                                           InPlaceChange{"ObjectScaled",
                                                         [](SceneObject z) {
                                                             z.transform().setLocalScale({4, 1, 4});
                                                         }},
                                           InPlaceChange{"ObjectMoved",
                                                         [](SceneObject z) {
                                                             z.transform().setPosition({0, 2, 0});
                                                         }}),
                         [](const ::testing::TestParamInfo<InPlaceChange>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the labels above must not contain spaces.
                             return std::string(info.param.what);
                         });

TEST_F(Triggers, ZoneMarkedForDestructionStopsReportingAtOnce) {
    t.startScene();
    ASSERT_GT(stepUntilEntered(), 0);
    zone.destroy();
    // Further steps inside the same frame, before the object actually goes.
    std::vector<ContactEvent> contacts;
    // Calls the physics directly, because running a frame would remove the object and hide what
    // happens while it is merely marked.
    physics.step(t.world(), 0.02f, contacts);
    EXPECT_TRUE(contacts.empty());
    t.frame();
    EXPECT_FALSE(zone.valid());
}

TEST_F(Triggers, StaticBodiesNeverReportAgainstStaticZones) {
    // Has no rigid body and stands inside the zone from the start, so the two overlap throughout.
    SceneObject post = object("Post", {0, 1, 0}, {boxCollider({0.5f, 2, 0.5f})});
    auto& postLog = t.add<ContactLog>(post);
    t.startScene();
    steps(10);
    EXPECT_EQ(postLog.count("enter Zone"), 0);
}

TEST_F(Triggers, BodyOfSeveralCollidersIsOnePairWithTheZone) {
    // Two separate boxes, covering x -0.85 to -0.35 and 0.35 to 0.85, replace the sphere before
    // the scene starts. Both end up in the zone, so counting per collider would double the calls.
    ball.components()->colliders = {boxCollider({0.5f, 0.5f, 0.5f}, false, {-0.6f, 0, 0}),
                                    boxCollider({0.5f, 0.5f, 0.5f}, false, {0.6f, 0, 0})};
    t.startScene();
    ASSERT_GT(stepUntilEntered(), 0);
    EXPECT_EQ(ballLog.calls, (Calls{"enter Zone", "stay Zone"}));
    zoneLog.calls.clear();
    steps(20);
    // Exactly 20 entries for 20 steps, so the second collider adds none.
    EXPECT_EQ(zoneLog.calls, Calls(20, "stay Ball"));
}

TEST(CarriedZones, TriggerOnAMovingBodyTravelsWithItAndIgnoresItsOwnBody) {
    PhysicsWorld w;
    w.ground();
    SceneObject post = w.object("Post", {0, 1, 10}, {boxCollider({1, 2, 1})});
    // The first collider is the solid body, the second a larger trigger around it that moves
    // along.
    SceneObject cart = w.object("Cart", {0, 0.5f, 0}, {boxCollider({1, 1, 1}), boxCollider({3, 3, 3}, true)},
                                PhysicsWorld::dynamic(50));
    auto& cartLog = w.t.add<ContactLog>(cart);
    auto& postLog = w.t.add<ContactLog>(post);
    w.t.startScene();
    for (int i = 0; i < 200 && cartLog.count("enter Post") == 0; ++i) {
        // Set again before each step so that friction cannot slow the cart; at 4 m/s it advances
        // 0.08 per step.
        cart.components()->rigidBody->velocity = {0, 0, 4};
        w.step();
    }
    EXPECT_EQ(cartLog.count("enter Post"), 1);
    EXPECT_EQ(postLog.count("enter Cart"), 1);
    // The trigger encloses the cart's own solid box the whole time, and that must not count as an
    // entry.
    EXPECT_EQ(cartLog.count("enter Cart"), 0);
    // The zone reaches 1.5 ahead of the cart's centre, the post starts 0.5 before its own.
    EXPECT_NEAR(cart.transform().position().z, 8.0f, 0.2f);
}

TEST(Collisions, FirstTouchIsReportedOnceToBothBodiesWithThePointBetweenThem) {
    PhysicsWorld w;
    SceneObject floor = w.ground();
    SceneObject crate = w.object("Crate", {0, 3, 0}, {boxCollider({1, 1, 1})}, PhysicsWorld::dynamic(20));
    auto& crateLog = w.t.add<ContactLog>(crate);
    auto& floorLog = w.t.add<ContactLog>(floor);
    w.t.startScene();
    w.steps(200);
    // The whole log is compared, so lying on the ground for the rest of the 200 steps must add no
    // further hit.
    EXPECT_EQ(crateLog.calls, (Calls{"hit Ground"}));
    EXPECT_EQ(floorLog.calls, (Calls{"hit Crate"}));
    EXPECT_NEAR(crateLog.lastPoint.y, 0.0f, 0.1f);  // within one step's fall of the surface
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST(Collisions, KinematicBodiesTouchingStaticOnesReportNothing) {
    PhysicsWorld w;
    w.ground();
    RigidBodyData frozen;
    frozen.kinematic = true;
    // Reaches from y -0.3 to 0.7, so it cuts into the ground surface at y 0 from the first step.
    SceneObject slab = w.object("Slab", {0, 0.2f, 0}, {boxCollider({1, 1, 1})}, frozen);
    auto& log = w.t.add<ContactLog>(slab);
    w.t.startScene();
    w.steps(10);
    EXPECT_TRUE(log.calls.empty());
}

// The crate starts at y 5 inside a zone that spans y 0 to 6, so it has contact with the zone
// without having to fall first.
struct Freezing : ::testing::Test, PhysicsWorld {
    Freezing() : crate(object("Crate", {0, 5, 0}, {boxCollider({1, 1, 1})}, dynamic(10))) {
        ground();
        object("Zone", {0, 3, 0}, {boxCollider({6, 6, 6}, true)});
        log = &t.add<ContactLog>(crate);
    }
    SceneObject crate;
    // A pointer and not a reference, since it is set in the constructor body after the ground and
    // zone are made.
    ContactLog* log = nullptr;
};

TEST_F(Freezing, KinematicAndFrozenBodyHangsWhereItIsAndStillStaysInItsZone) {
    t.startScene();
    steps(10);
    const Vec3 falling = crate.transform().position();
    ASSERT_LT(falling.y, 5.0f);
    RigidBody(crate).setKinematic(true);
    RigidBody(crate).freezeAll();
    // One step lets the new settings take hold before the reference position is read.
    step();
    const Vec3 held = crate.transform().position();
    log->calls.clear();
    steps(100);
    // Compared exactly: a held body must not drift at all, not even by rounding.
    EXPECT_EQ(crate.transform().position(), held);
    EXPECT_EQ(crate.components()->rigidBody->velocity, Vec3{});
    EXPECT_EQ(log->count("stay Zone"), 100);
    // A kinematic body goes where game code puts it, and stays there.
    crate.transform().setPosition({1, 2, 1});
    steps(20);
    EXPECT_EQ(crate.transform().position(), (Vec3{1, 2, 1}));
    // Reads the pose from the Bullet body itself, since the transform alone could be right while
    // the simulated body stayed behind.
    const btVector3 origin = physics.rigidBody(crate.id())->getWorldTransform().getOrigin();
    EXPECT_FLOAT_EQ(origin.x(), 1.0f);
    EXPECT_FLOAT_EQ(origin.y(), 2.0f);
}

TEST_F(Freezing, DynamicAgainAfterKinematicFallsUnderGravity) {
    t.startScene();
    RigidBody(crate).setKinematic(true);
    steps(20);
    // Exact, because no gravity may act on the crate while it is kinematic.
    EXPECT_EQ(crate.transform().position().y, 5.0f);
    RigidBody(crate).setKinematic(false);
    steps(20);
    // 20 steps are 0.4 seconds, so free fall from rest gives 0.78. Summing it in steps of 0.02
    // with the speed updated first would give about 0.82, which the tolerance admits.
    EXPECT_NEAR(crate.transform().position().y, 5.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
}

TEST_F(Freezing, FrozenPositionAxisHoldsWhileFreeAxesMove) {
    // Set before the scene starts, so gravity never gets a step in which to pull the crate down.
    crate.components()->rigidBody->frozen = static_cast<std::uint8_t>(FreezeAxes::PositionY);
    crate.components()->rigidBody->velocity = {2, 0, 0};
    t.startScene();
    steps(25);
    const Vec3 p = crate.transform().position();
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_NEAR(p.x, 1.0f, 0.05f);  // half a second at 2 m/s, no drag
}

TEST(Teleport, GameCodeMovingABodyPutsTheBodyThere) {
    PhysicsWorld w;
    w.ground();
    SceneObject crate = w.object("Crate", {0, 0.5f, 0}, {boxCollider({1, 1, 1})}, PhysicsWorld::dynamic(10));
    SceneObject start = w.t.create("Start");
    start.transform().setPosition({30, 0.5f, -12});
    start.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    w.t.startScene();
    w.steps(10);
    // Takes over position and rotation together. The step after it must keep the new pose and not
    // write the old simulated one back.
    crate.transform().copyWorldPose(start.transform());
    w.step();
    const Vec3 p = crate.transform().position();
    EXPECT_NEAR(p.x, 30.0f, 0.01f);
    EXPECT_NEAR(p.z, -12.0f, 0.01f);
    // A quarter turn about the up axis brings forward round to right, so the dot product of the
    // two is 1.
    EXPECT_NEAR(dot(crate.transform().forward(), Vec3::right()), 1.0f, 1e-3f);
    // The body moved with it: it rests on the ground at the new place.
    w.steps(50);
    EXPECT_NEAR(crate.transform().position().x, 30.0f, 0.01f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST(Teleport, MovingAStaticColliderMovesItsZone) {
    PhysicsWorld w;
    w.ground();
    SceneObject zone = w.object("Zone", {50, 1, 0}, {boxCollider({2, 2, 2}, true)});
    SceneObject crate = w.object("Crate", {0, 0.5f, 0}, {boxCollider({1, 1, 1})}, PhysicsWorld::dynamic());
    auto& log = w.t.add<ContactLog>(crate);
    w.t.startScene();
    w.steps(5);
    EXPECT_EQ(log.count("enter Zone"), 0);
    // The zone has no rigid body, yet its move must be noticed: it now covers x -1 to 1, where the
    // crate rests.
    zone.transform().setPosition({0, 1, 0});
    w.step();
    EXPECT_EQ(log.count("enter Zone"), 1);
}

TEST(Teleport, MovingTheParentOfAStaticColliderMovesItsZone) {
    PhysicsWorld w;
    w.ground();
    SceneObject holder = w.t.create("Holder");
    holder.transform().setPosition({50, 0, 0});
    // The position given is in world space, so under the holder the zone sits at local (0, 1, 0)
    // and lands on the crate when the holder goes to the origin.
    w.object("Zone", {50, 1, 0}, {boxCollider({2, 2, 2}, true)}, std::nullopt, holder);
    SceneObject crate = w.object("Crate", {0, 0.5f, 0}, {boxCollider({1, 1, 1})}, PhysicsWorld::dynamic());
    auto& log = w.t.add<ContactLog>(crate);
    w.t.startScene();
    w.steps(5);
    ASSERT_EQ(log.count("enter Zone"), 0);
    const std::uint64_t version = w.t.world().structureVersion();
    holder.transform().setPosition({0, 0, 0});
    // Moving a parent is no structural change, so the physics has to find the child's new pose
    // without that signal.
    ASSERT_EQ(w.t.world().structureVersion(), version);
    w.step();
    EXPECT_EQ(log.count("enter Zone"), 1);
}

struct Resting {
    const char* what;
    ColliderData collider;
    Vec3 scale;
    float restY;  // where the object's origin comes to rest on ground at y = 0
};

class Shapes : public ::testing::TestWithParam<Resting> {};

TEST_P(Shapes, ComeToRestAtTheHeightTheirSizeGives) {
    const Resting& r = GetParam();
    PhysicsWorld w;
    w.ground();
    SceneObject body = w.object("Body", {0, 4, 0}, {r.collider}, PhysicsWorld::dynamic(5));
    body.transform().setLocalScale(r.scale);
    // Without tilt the body cannot topple, so the upright capsule stays on its end and the height
    // stays predictable.
    body.components()->rigidBody->frozen =
        static_cast<std::uint8_t>(FreezeAxes::RotationX) | static_cast<std::uint8_t>(FreezeAxes::RotationZ);
    w.t.startScene();
    w.steps(200);
    EXPECT_NEAR(body.transform().position().y, r.restY, 0.03f) << r.what;
}

// Size x carries the radius and size y the full height with both caps, so a height of 3 rests at
// 1.5.
ColliderData capsule(float radius, float height) {
    ColliderData c;
    c.shape = ColliderShape::Capsule;
    c.size = {radius, height, radius};
    return c;
}

// The resting height is half the scaled height less the collider's offset. The box 2 high gives 1,
// the one offset by 1 gives 0.5 - 1 = -0.5, and the sphere of radius 0.5 at scale 3 gives 1.5.
INSTANTIATE_TEST_SUITE_P(
    Colliders, Shapes,
    ::testing::Values(Resting{"box", boxCollider({1, 2, 1}), {1, 1, 1}, 1.0f},
                      Resting{"box off centre", boxCollider({1, 1, 1}, false, {0, 1, 0}), {1, 1, 1}, -0.5f},
                      Resting{"scaled box", boxCollider({1, 1, 1}), {2, 2, 2}, 1.0f},
                      Resting{"sphere", test::sphereCollider(0.5f), {1, 1, 1}, 0.5f},
                      Resting{"scaled sphere", test::sphereCollider(0.5f), {3, 3, 3}, 1.5f},
                      Resting{"capsule, height with its caps", capsule(0.5f, 3), {1, 1, 1}, 1.5f}));

TEST(Terrain, HeightFieldStartsAtItsObjectAndCarriesBodiesAtItsHeights) {
    PhysicsWorld w;
    // Five samples a side at 2 apart make a square 8 wide. It begins at the object's position and
    // is not centred on it, so here it covers x and z from 10 to 18.
    HeightField field;
    field.columns = 5;
    field.rows = 5;
    field.cellSize = 2.0f;
    field.heights.assign(25, 3.0f);
    // An empty string means the shape was accepted; otherwise the string holds the reason for
    // refusal.
    ASSERT_EQ(w.physics.shapes().addHeightField("hill", field), "");
    ColliderData terrain;
    terrain.shape = ColliderShape::HeightField;
    terrain.mesh = "hill";
    w.object("Terrain", {10, 1, 10}, {terrain});
    SceneObject on = w.object("On", {13, 8, 13}, {test::sphereCollider(0.5f)}, PhysicsWorld::dynamic());
    SceneObject off = w.object("Off", {8, 8, 13}, {test::sphereCollider(0.5f)}, PhysicsWorld::dynamic());
    w.t.startScene();
    w.steps(150);
    // Object height 1, field height 3 and the ball's radius 0.5 add up to 4.5.
    EXPECT_NEAR(on.transform().position().y, 4.5f, 0.03f);
    EXPECT_LT(off.transform().position().y, 0.0f);  // beside the grid: nothing to land on
}

TEST(Terrain, MeshColliderCarriesBodiesAndAnUnknownMeshIsLeftOut) {
    PhysicsWorld w;
    TriangleMesh quad;
    quad.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles share the diagonal from vertex 0 to 2, both wound so that their normals point
    // up.
    quad.indices = {0, 2, 1, 0, 3, 2};
    ASSERT_EQ(w.physics.shapes().addMesh("deck", quad), "");
    ColliderData deck;
    deck.shape = ColliderShape::Mesh;
    deck.mesh = "deck";
    ColliderData missing = deck;
    missing.mesh = "no such mesh";
    w.object("Deck", {0, 2, 0}, {deck});
    // The unknown mesh gives no surface, and this world has no ground, so the ball above it drops
    // past y 0.
    w.object("Ghost", {20, 2, 0}, {missing});
    SceneObject a = w.object("A", {0, 5, 0}, {test::sphereCollider(0.5f)}, PhysicsWorld::dynamic());
    SceneObject b = w.object("B", {20, 5, 0}, {test::sphereCollider(0.5f)}, PhysicsWorld::dynamic());
    w.t.startScene();
    w.steps(100);
    EXPECT_NEAR(a.transform().position().y, 2.5f, 0.03f);
    EXPECT_LT(b.transform().position().y, 0.0f);
}

TEST(Terrain, BadShapeDataIsRefusedWithAReason) {
    ShapeLibrary lib;
    // In turn: indices that point past the single vertex, an index count that is no multiple of
    // three, 3 heights where 3 by 3 needs 9, and a cell size of zero.
    EXPECT_NE(lib.addMesh("m", TriangleMesh{{{0, 0, 0}}, {0, 0, 1}}), "");
    EXPECT_NE(lib.addMesh("m", TriangleMesh{{{0, 0, 0}, {1, 0, 0}}, {0, 1}}), "");
    EXPECT_NE(lib.addHeightField("h", HeightField{3, 3, 1.0f, {0, 0, 0}}), "");
    EXPECT_NE(lib.addHeightField("h", HeightField{2, 2, 0.0f, {0, 0, 0, 0}}), "");
    // Refused data must not be stored under its name either.
    EXPECT_EQ(lib.mesh("m"), nullptr);
    EXPECT_EQ(lib.heightField("h"), nullptr);
}

TEST(Raycast, ReturnsTheNearestSolidObjectAndIgnoresZonesAndInactiveObjects) {
    PhysicsWorld w;
    w.object("Zone", {0, 0, 5}, {boxCollider({2, 2, 2}, true)});
    SceneObject hidden = w.object("Hidden", {0, 0, 8}, {boxCollider({2, 2, 2})});
    hidden.setActive(false);
    w.object("Wall", {0, 0, 12}, {boxCollider({2, 2, 2})});
    w.object("Far", {0, 0, 20}, {boxCollider({2, 2, 2})});
    w.t.startScene();
    // The direction has length 3 on purpose: the distance must come back in world units, 11 to the
    // wall's near face at 12 - 1, and not as a multiple of the direction.
    const auto hit = w.physics.raycast(w.t.world(), {0, 0, 0}, {0, 0, 3}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object.name(), "Wall");
    EXPECT_NEAR(hit->distance, 11.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 11.0f, 1e-3f);
    // Stops short of the wall but passes the zone's near face at 4, so a hit here would mean zones
    // count.
    EXPECT_FALSE(w.physics.raycast(w.t.world(), {0, 0, 0}, {0, 0, 1}, 5).has_value());
    // A zero direction gives no ray and must yield no hit.
    EXPECT_FALSE(w.physics.raycast(w.t.world(), {0, 0, 0}, {0, 0, 0}, 100).has_value());
}

// The anchors meet at z -1.5 from the start: 0 - 1.5 on the puller and -4 + 2.5 on the trailer.
// That leaves 1 between the two boxes.
struct Towing : ::testing::Test, PhysicsWorld {
    Towing()
        : puller(object("Puller", {0, 0.5f, 0}, {boxCollider({2, 1, 3})}, dynamic(2000))),
          trailer(object("Trailer", {0, 0.5f, -4}, {boxCollider({2, 1, 3})}, dynamic(500))) {
        ground();
        joint = physics.addJoint({puller, trailer, {0, 0, -1.5f}, {0, 0, 2.5f}});
    }
    // Turns both local anchors into world space and returns how far the joint has come apart; 0 is
    // a perfect joint.
    [[nodiscard]] float gap() const {
        const Transform a = puller.transform();
        const Transform b = trailer.transform();
        return distance(a.position() + a.rotation() * Vec3{0, 0, -1.5f},
                        b.position() + b.rotation() * Vec3{0, 0, 2.5f});
    }
    // Sets the puller's velocity anew before each step, so the trailer's weight cannot slow it,
    // and keeps the largest gap seen. That maximum is not reset between calls.
    void pull(int n, Vec3 velocity) {
        for (int i = 0; i < n; ++i) {
            puller.components()->rigidBody->velocity = velocity;
            step();
            worst = std::max(worst, gap());
        }
    }
    SceneObject puller;
    SceneObject trailer;
    JointId joint = 0;
    float worst = 0.0f;
};

TEST_F(Towing, JointKeepsTheTrailerAtItsLengthWhilePulled) {
    t.startScene();
    pull(150, {0, 0, 4});
    EXPECT_TRUE(physics.jointConnected(joint));
    // Three seconds at 4 m/s carry the trailer from -4 to about 8, so this shows it was really
    // towed.
    EXPECT_GT(trailer.transform().position().z, 5.0f);
    EXPECT_LT(worst, 0.05f);
    pull(100, {3, 0, 3});  // round a bend
    EXPECT_LT(worst, 0.05f);
}

TEST_F(Towing, JointLetsGoWhileTheTrailerIsInactiveAndEndsWithIt) {
    t.startScene();
    pull(10, {0, 0, 2});
    trailer.setActive(false);
    step();
    EXPECT_FALSE(physics.jointConnected(joint));
    trailer.setActive(true);
    // The joint stays registered while it is let go, so the same id connects again on the next
    // step.
    step();
    EXPECT_TRUE(physics.jointConnected(joint));
    trailer.destroy();
    // The frame removes the trailer for good, and the step after it lets the physics notice.
    t.frame();
    step();
    EXPECT_FALSE(physics.jointConnected(joint));
}

TEST(Determinism, SameSceneGivesTheSameTraceBitForBit) {
    auto trace = [] {
        // A fresh world per run, so nothing carries over from the first trace to the second.
        PhysicsWorld w;
        w.ground();
        std::vector<SceneObject> crates;
        // Each crate sits 0.1 further along x and 0.05 above the one below, so the leaning pile
        // makes many contacts, where any difference in order would soon show.
        for (int i = 0; i < 6; ++i)
            crates.push_back(w.object("Crate", {0.1f * static_cast<float>(i), 0.6f + 1.05f * static_cast<float>(i), 0},
                                      {boxCollider({1, 1, 1})}, PhysicsWorld::dynamic(3)));
        w.t.startScene();
        std::vector<float> out;
        for (int s = 0; s < 300; ++s) {
            w.step();
            for (const SceneObject& c : crates) {
                const Vec3 p = c.transform().position();
                out.insert(out.end(), {p.x, p.y, p.z});
            }
        }
        return out;
    };
    // Compared without tolerance, since a small difference would grow with further steps.
    EXPECT_EQ(trace(), trace());
}

TEST(SceneLoad, UnloadingDropsEveryBodyAndTheNextStepRebuildsWhatRemains) {
    PhysicsWorld w;
    w.ground();
    w.object("Crate", {0, 0.5f, 0}, {boxCollider({1, 1, 1})}, PhysicsWorld::dynamic());
    w.t.startScene();
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 2u);
    // Drops the bodies while the scene objects remain, which is why the next step can build both
    // again.
    w.physics.sceneUnloading(w.t.world());
    EXPECT_EQ(w.physics.bodyCount(), 0u);
    w.step();
    EXPECT_EQ(w.physics.bodyCount(), 2u);
}

}  // namespace
}  // namespace furrow
