#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace furrow {

// Wheel rays of a vehicle: they stand on solid colliders only, never on trigger volumes or on
// the vehicle's own parts.
class SolidRaycaster final : public btVehicleRaycaster {
public:
    SolidRaycaster(btCollisionWorld& world, const btCollisionObject& chassis);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& m_world;
    int m_owner;
};

}  // namespace furrow
