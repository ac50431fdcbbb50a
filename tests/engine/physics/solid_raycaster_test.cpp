/*
 * Casts short downward rays through a SolidRaycaster in a small world of boxes and checks which
 * box is reported and at what height. RayWorld owns and places the boxes, and cast turns one ray
 * into a hit pointer and a height. Each test fills the world, refreshes the bounding boxes, calls
 * beginStep and only then casts; after a box has moved, beginStep comes again before the next ray.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/collision_parts.hpp"
#include "engine/physics/solid_raycaster.hpp"

namespace furrow {
namespace {

constexpr int kChassisOwner = 7;

// A bare Bullet world with ground, a trigger zone, and a chassis with a part of its own hanging
// under it, the way our physics sets them up.
struct RayWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // The object lives on the heap, so the returned reference stays good while later calls grow
    // the vector. half holds half extents: centre height -1 with half height 1 puts the top at 0.
    btCollisionObject& box(btVector3 centre, btVector3 half, int owner = kNoOwner, bool trigger = false) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->getWorldTransform().setOrigin(centre);
        o->setUserIndex(owner);
        if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
        return *objects.back();
    }
    // Setting the origin alone would leave the broadphase with the old bounds, so they are
    // refreshed here.
    void move(btCollisionObject& o, btVector3 centre) {
        o.getWorldTransform().setOrigin(centre);
        world.updateSingleAabb(&o);
    }
};

struct Cast {
    const btCollisionObject* hit;
    float y;
};

// A miss gives a null hit and a height of 0, the same height as the ground's top, so check hit
// first.
Cast cast(SolidRaycaster& rays, btVector3 from, btVector3 to) {
    btVehicleRaycaster::btVehicleRaycasterResult r;
    const auto* hit = static_cast<const btCollisionObject*>(rays.castRay(from, to, r));
    return {hit, hit ? r.m_hitPointInWorld.y() : 0.0f};
}

TEST(SolidRaycaster, StandsOnTheNearestSolidPastZonesAndItsOwnParts) {
    RayWorld w;
    btCollisionObject& ground = w.box({0, -1, 0}, {100, 1, 100});
    btCollisionObject& step = w.box({30, 0.25f, 0}, {2, 0.25f, 2});
    w.box({0, 0.5f, 0}, {3, 0.5f, 3}, kNoOwner, true);
    btCollisionObject& chassis = w.box({0, 3, 0}, {1, 0.5f, 2}, kChassisOwner);
    // This part spans heights 1.3 to 1.7 and x 0.3 to 0.7, squarely in the first ray's way. The
    // zone's top at 1 comes next, then the ground at 0.
    w.box({0.5f, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, kChassisOwner);
    w.world.updateAabbs();
    SolidRaycaster rays(w.world, chassis);
    rays.beginStep();
    // Down through the zone and the chassis's own hanging part.
    const Cast a = cast(rays, {0.5f, 2.5f, 0}, {0.5f, -0.5f, 0});
    EXPECT_EQ(a.hit, &ground);
    EXPECT_NEAR(a.y, 0.0f, 1e-4f);
    // A ray of the same step far from the first still meets what lies under it.
    const Cast b = cast(rays, {30, 2.5f, 0}, {30, -0.5f, 0});
    EXPECT_EQ(b.hit, &step);
    EXPECT_NEAR(b.y, 0.5f, 1e-4f);
    // Past everything: nothing.
    EXPECT_EQ(cast(rays, {300, 2.5f, 0}, {300, -0.5f, 0}).hit, nullptr);
}

TEST(SolidRaycaster, EachStepSeesWhereObjectsHaveMovedTo) {
    RayWorld w;
    btCollisionObject& ground = w.box({0, -1, 0}, {100, 1, 100});
    btCollisionObject& crate = w.box({10, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    btCollisionObject& chassis = w.box({0, 3, 0}, {1, 0.5f, 2}, kChassisOwner);
    w.world.updateAabbs();
    SolidRaycaster rays(w.world, chassis);
    const btVector3 from(0, 2.5f, 0), to(0, -0.5f, 0);
    rays.beginStep();
    EXPECT_EQ(cast(rays, from, to).hit, &ground);
    w.move(crate, {0, 0.5f, 0});
    rays.beginStep();
    const Cast onCrate = cast(rays, from, to);
    EXPECT_EQ(onCrate.hit, &crate);
    // The crate's centre at 0.5 plus its half height of 0.5.
    EXPECT_NEAR(onCrate.y, 1.0f, 1e-4f);
    w.move(crate, {10, 0.5f, 0});
    rays.beginStep();
    EXPECT_EQ(cast(rays, from, to).hit, &ground);
}

}  // namespace
}  // namespace furrow
