#pragma once

#include "platform/scene_object.hpp"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace furrow {

class BulletPhysics;
class World;

// Something that rides on one object's rigid body and is stepped with it, such as a vehicle.
// The physics calls it while the body takes part in the simulation; a derived class calls
// leavePhysics() in its own destructor, while its parts still exist.
class BodyHook {
public:
    BodyHook() = default;
    BodyHook(const BodyHook&) = delete;
    BodyHook& operator=(const BodyHook&) = delete;
    virtual ~BodyHook();

    // The body joined the simulation: created, activated again or rebuilt.
    virtual void bodyAdded(btDiscreteDynamicsWorld& world, btRigidBody& body) = 0;
    // The body is about to leave the simulation; let go of everything that refers to it.
    virtual void bodyRemoved(btDiscreteDynamicsWorld& world) = 0;
    // Around each Bullet step, only while the body is in the simulation.
    virtual void beforeStep(World& world, float dt) = 0;
    virtual void afterStep(World& world, float dt) = 0;

protected:
    void leavePhysics();

private:
    friend class BulletPhysics;
    BulletPhysics* m_physics = nullptr;
};

}  // namespace furrow
