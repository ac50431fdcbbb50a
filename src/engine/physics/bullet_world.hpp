#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/bullet_contacts.hpp"
#include "engine/physics/bullet_physics.hpp"
#include "engine/physics/bullet_shapes.hpp"

namespace furrow {

// One object in the simulation: its Bullet parts and what they were built from.
struct Body {
    // What a step compares for every static body comes first, in one cache line.
    ObjectId id;
    bool hasRigidBody = false;
    std::uint64_t poseStamp = 0;        // the world's pose stamp of the object when position was taken
    std::uint64_t componentsStamp = 0;  // the world's components stamp when the colliders were last seen equal
    ObjectId parent;
    float mass = 1.0f;
    Vec3 scale{1, 1, 1};
    std::vector<ColliderData> colliders;

    ShapeSet mainShapes;
    ShapeSet sensorShapes;
    std::unique_ptr<btRigidBody> rigid;         // objects with a rigid body
    std::unique_ptr<btCollisionObject> fixed;   // solid colliders of objects without one
    std::unique_ptr<btCollisionObject> sensor;  // trigger colliders beside solid ones
    PartInfo mainInfo;
    PartInfo sensorInfo;

    bool kinematic = false;
    std::uint8_t frozen = 0;
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
    Vec3 angularVelocity;
    btVector3 inertia{0, 0, 0};
    std::uint32_t seen = 0;

    [[nodiscard]] btCollisionObject* main() const {
        return rigid ? static_cast<btCollisionObject*>(rigid.get()) : fixed.get();
    }
};

struct BulletPhysics::Impl {
    struct HookEntry {
        ObjectId object;
        BodyHook* hook = nullptr;
        btRigidBody* body = nullptr;
    };
    struct JointEntry {
        JointId id = 0;
        ObjectId towing;
        ObjectId towed;
        TowJoint design;
        std::unique_ptr<btTypedConstraint> constraint;
        btRigidBody* a = nullptr;
        btRigidBody* b = nullptr;
    };

    // Bullet's default pools hold 4096 contacts and algorithms, several MB written up front; a
    // mission has a few hundred pairs at most, and a full pool falls back to the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    ShapeBuilder shapes;

    std::vector<std::unique_ptr<Body>> bodies;  // by object slot
    // The bodies in scene order: a step visits these, not every object of the world. Built again
    // from the world's objects whenever its structure changes.
    std::vector<Body*> live;
    // Those of them with a rigid body, in the same order, as of the last sync.
    std::vector<Body*> rigid;
    std::vector<HookEntry> hooks;
    std::vector<JointEntry> joints;
    JointId nextJoint = 1;
    ContactPairs contacts;
    std::uint32_t stamp = 0;
    std::uint64_t syncedVersion = ~std::uint64_t{0};

    Impl();
    ~Impl();

    [[nodiscard]] Body* bodyOf(ObjectId id) const {
        if (id.index >= bodies.size()) return nullptr;
        Body* b = bodies[id.index].get();
        return b && b->id == id ? b : nullptr;
    }

    [[nodiscard]] btRigidBody* rigidOf(ObjectId id) const {
        const Body* b = bodyOf(id);
        return b ? b->rigid.get() : nullptr;
    }

    // Brings bodies, joints and hooks in line with the world's objects.
    void sync(World& w);

    // bullet_bodies.cpp
    void syncBodies(World& w);
    // The object's body brought in line with it: created, rebuilt, updated or removed; null
    // when it has none. `structural`: the hierarchy may have changed since the last sync.
    Body* syncBody(World& w, ObjectId id, bool structural);
    void createBody(World& w, ObjectId id, Components& c, Vec3 scale);
    void removeBody(std::size_t slot);
    void update(World& w, Body& b, Components& c, bool structural, std::uint64_t poseStamp);
    void setKinematic(Body& b, bool kinematic);
    void placeStatic(btCollisionObject* o, const ShapeSet& shapes, const btTransform& pose);
    // Moving bodies hand their pose and motion back to their objects after a step.
    void writeBack(World& w);

    // bullet_joints.cpp
    void disconnect(JointEntry& j);
    void syncJoints(World& w);
    void syncHooks();
};

}  // namespace furrow
