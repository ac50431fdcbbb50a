/*
 * Casts wheel rays at the solid objects near a vehicle and returns the closest hit. castRay
 * refills a list of nearby proxies through gather when the list is stale or a ray leaves its
 * region, then tests the ray against the list, box first and shape second. One SolidRay per cast
 * both filters objects and keeps the closest hit. The list holds raw proxies, so none on it may
 * leave the broadphase before beginStep marks it stale.
 */
#include "engine/physics/solid_raycaster.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/collision_parts.hpp"
#include "engine/physics/height_field_shape.hpp"

namespace furrow {

namespace {
struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, int owner)
        : ClosestRayResultCallback(from, to), m_owner(owner) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Bullet's group and mask test comes first; only a proxy that passes it has its object
        // looked at.
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return isSolid(*object) && ownerOf(*object) != m_owner;
    }
    int m_owner;
};

// What a ray may stand on does not change within a step, so the region's objects are sorted
// once, with the ray's own test.
struct Gather final : btBroadphaseAabbCallback {
    Gather(std::vector<btBroadphaseProxy*>& out, const SolidRay& ray) : m_out(out), m_ray(ray) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* p = const_cast<btBroadphaseProxy*>(proxy);
        if (m_ray.needsCollision(p)) m_out.push_back(p);
        return true;
    }
    std::vector<btBroadphaseProxy*>& m_out;
    const SolidRay& m_ray;
};

bool inside(const btVector3& p, const btVector3& min, const btVector3& max) {
    return p.x() >= min.x() && p.y() >= min.y() && p.z() >= min.z() && p.x() <= max.x() && p.y() <= max.y() &&
           p.z() <= max.z();
}
}  // namespace

// The cast gives null for another kind of broadphase, and castRay then asks the whole world
// instead.
SolidRaycaster::SolidRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
    : m_world(world), m_broadphase(dynamic_cast<btDbvtBroadphase*>(world.getBroadphase())), m_owner(ownerOf(chassis)) {}

// The region is the ray's bounding box grown by kReach on each side: a ray from y 1 to y -1 gives
// y from -5 to 5. Needs a non-null m_broadphase, which castRay checks.
void SolidRaycaster::gather(const btVector3& from, const btVector3& to) {
    const btVector3 reach(kReach, kReach, kReach);
    m_regionMin = from;
    m_regionMin.setMin(to);
    m_regionMin -= reach;
    m_regionMax = from;
    m_regionMax.setMax(to);
    m_regionMax += reach;
    m_near.clear();
    const SolidRay ray(from, to, m_owner);
    Gather gather(m_near, ray);
    m_broadphase->aabbTest(m_regionMin, m_regionMax, gather);
    m_gathered = true;
}

void* SolidRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SolidRay ray(from, to, m_owner);
    if (!m_broadphase) {
        m_world.rayTest(from, to, ray);
    } else {
        // A box is convex, so with both ends inside, the whole ray is.
        if (!m_gathered || !inside(from, m_regionMin, m_regionMax) || !inside(to, m_regionMin, m_regionMax))
            gather(from, to);
        // The ray's slab test as Bullet's broadphase walk sets it up.
        btVector3 direction = to - from;
        direction.normalize();
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. Straight down, y has inverse -1 and sign 1, so its upper bound is met first.
            inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            signs[i] = inverse[i] < btScalar(0);
        }
        const btScalar length = direction.dot(to - from);
        btTransform fromPose, toPose;
        fromPose.setIdentity();
        fromPose.setOrigin(from);
        toPose.setIdentity();
        toPose.setOrigin(to);
        for (btBroadphaseProxy* proxy : m_near) {
            // No later object can beat a hit at the very start.
            if (ray.m_closestHitFraction == btScalar(0)) break;
            const btDbvtAabbMm& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
            const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
            btScalar enter = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, length)) continue;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (const HeightFieldShape* ground = HeightFieldShape::of(*object->getCollisionShape()))
                ground->rayTest(from, to, *object, ray);
            else
                btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                                object->getWorldTransform(), ray);
        }
    }
    // On a miss `result` is left untouched.
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace furrow
