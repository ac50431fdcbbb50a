#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <vector>

class btBroadphaseProxy;
class btCollisionObject;
class btCollisionWorld;
class btDbvtBroadphase;

namespace furrow {

// Wheel rays of a vehicle: they stand on solid colliders only, never on trigger volumes or on
// the vehicle's own parts.
//
// The rays of one step fall close together, so the broadphase is asked once a step for what lies
// around the first of them; each ray then meets only those, culled by the same boxes Bullet's
// own ray walk uses, so the hits are the ones a walk of the whole broadphase gives.
class SolidRaycaster final : public btVehicleRaycaster {
public:
    // How far around the first ray of a step the others may fall, in metres.
    static constexpr float kReach = 4.0f;

    SolidRaycaster(btCollisionWorld& world, const btCollisionObject& chassis);
    // Before the vehicle's rays of a new step: objects have moved since the last.
    void beginStep() { m_gathered = false; }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    void gather(const btVector3& from, const btVector3& to);

    btCollisionWorld& m_world;
    btDbvtBroadphase* m_broadphase;
    int m_owner;
    bool m_gathered = false;
    btVector3 m_regionMin, m_regionMax;
    std::vector<btBroadphaseProxy*> m_near;  // what the rays may stand on around the region
};

}  // namespace furrow
