/*
 * Runs the simulation step, ray casts and scene unloading on top of the Bullet world held in Impl.
 * A step syncs Bullet with the world's objects, lets the hooks act, simulates, writes poses back,
 * calls the hooks again and finally reports contacts. A ray cast syncs only when the world's
 * structure version differs from the one last synced, so both paths share that stamp.
 */
#include "engine/physics/bullet_physics.hpp"

#include <algorithm>

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/collision_parts.hpp"

namespace furrow {

namespace {

// Finds the nearest object with contact response; others let the ray through, so something solid
// behind them can still be hit.
struct SolidClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) &&
               isSolid(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

}  // namespace

BulletPhysics::Impl::Impl() {
    dynamics.setGravity({0, kGravity, 0});
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders are moved by us alone, and we refresh their bounds when we do.
    dynamics.setForceUpdateAllAabbs(false);
}

// Constraints and hooks let go while their bodies still exist. Clearing m_physics keeps a hook
// that outlives this object from reaching back into it when it is destroyed.
BulletPhysics::Impl::~Impl() {
    for (auto& j : joints) disconnect(j);
    for (auto& h : hooks) {
        if (h.body) h.hook->bodyRemoved(dynamics);
        h.hook->m_physics = nullptr;
    }
    hooks.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]) removeBody(i);
}

void BulletPhysics::Impl::sync(World& w) {
    // Bodies come first because joints and hooks look up their rigid bodies by object id.
    syncBodies(w);
    syncJoints(w);
    syncHooks();
    syncedVersion = w.structureVersion();
}

BulletPhysics::BulletPhysics() : m_impl(std::make_unique<Impl>()) {}

BulletPhysics::~BulletPhysics() = default;

ShapeLibrary& BulletPhysics::shapes() { return m_impl->shapes.library(); }

void BulletPhysics::step(World& world, float dt, std::vector<ContactEvent>& contacts) {
    Impl& m = *m_impl;
    m.sync(world);
    // Going by index stays valid if a callback adds a hook and the vector reallocates.
    for (std::size_t i = 0; i < m.hooks.size(); ++i)
        if (m.hooks[i].body) m.hooks[i].hook->beforeStep(world, dt);
    // Zero substeps makes Bullet advance once by exactly dt, with no fixed-step splitting or
    // interpolation.
    m.dynamics.stepSimulation(dt, 0);
    m.writeBack(world);
    for (std::size_t i = 0; i < m.hooks.size(); ++i)
        if (m.hooks[i].body) m.hooks[i].hook->afterStep(world, dt);
    m.contacts.report(m.dispatcher, contacts);
}

std::optional<RaycastHit> BulletPhysics::raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance) {
    const Vec3 dir = normalize(direction);
    // The negated test also turns away a NaN distance.
    if (dot(dir, dir) == 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
    Impl& m = *m_impl;
    // Rays see the scene as of the last step, unless objects came, went or switched since.
    if (world.structureVersion() != m.syncedVersion) {
        m.sync(world);
        m.dynamics.updateAabbs();
    }
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * maxDistance);
    SolidClosestRay ray(from, to);
    m.dynamics.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    const ObjectId id = infoOf(*ray.m_collisionObject).object;
    // The direction has unit length, so a fraction of 0.25 on a 40 unit ray is a distance of 10.
    return RaycastHit{world.handle(id), fromBt(ray.m_hitPointWorld), ray.m_closestHitFraction * maxDistance};
}

void BulletPhysics::sceneUnloading(World&) {
    Impl& m = *m_impl;
    for (std::size_t i = 0; i < m.bodies.size(); ++i)
        if (m.bodies[i]) m.removeBody(i);
    // Both lists hold raw pointers into the bodies just removed.
    m.live.clear();
    m.rigid.clear();
    // What survives the load is found again by the next step.
    m.syncedVersion = ~std::uint64_t{0};
    m.contacts.clear();
}

btRigidBody* BulletPhysics::rigidBody(ObjectId object) const { return m_impl->rigidOf(object); }

std::size_t BulletPhysics::bodyCount() const {
    // The vector is indexed by object slot and has null gaps, so its size is not the count.
    return static_cast<std::size_t>(
        std::count_if(m_impl->bodies.begin(), m_impl->bodies.end(), [](const auto& b) { return b != nullptr; }));
}

}  // namespace furrow
