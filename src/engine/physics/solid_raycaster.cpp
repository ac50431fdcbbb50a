#include "engine/physics/solid_raycaster.hpp"

#include <btBulletCollisionCommon.h>

#include "engine/physics/collision_parts.hpp"

namespace furrow {

namespace {
struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, int owner)
        : ClosestRayResultCallback(from, to), m_owner(owner) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return isSolid(*object) && ownerOf(*object) != m_owner;
    }
    int m_owner;
};
}  // namespace

SolidRaycaster::SolidRaycaster(btCollisionWorld& world, const btCollisionObject& chassis)
    : m_world(world), m_owner(ownerOf(chassis)) {}

void* SolidRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SolidRay ray(from, to, m_owner);
    m_world.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace furrow
