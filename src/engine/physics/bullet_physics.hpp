#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/physics_backend.hpp"
#include "engine/physics/body_hook.hpp"
#include "engine/physics/shape_library.hpp"

class btRigidBody;

namespace furrow {

// Ties a towed object to a towing one: the hitch point of the one and the hook point of the
// other are kept together. Both objects need rigid bodies; the joint holds while both take part
// in the simulation and goes for good when either object is destroyed.
struct TowJoint {
    enum class Kind : std::uint8_t { PointToPoint, Hinge };
    SceneObject towing;
    SceneObject towed;
    Vec3 hitch;  // in the towing object's frame
    Vec3 hook;   // in the towed object's frame
    Kind kind = Kind::PointToPoint;
    Vec3 axis = Vec3::up();  // a hinge's axis, in both objects' frames
};

using JointId = std::uint32_t;

// The game's physics on Bullet. Objects that are active in the hierarchy take part with their
// colliders and rigid bodies; the backend notices on its own when game code creates, moves,
// deactivates or destroys them, or switches a body to kinematic.
class BulletPhysics final : public PhysicsBackend {
public:
    static constexpr float kGravity = -9.81f;

    BulletPhysics();
    ~BulletPhysics() override;
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    [[nodiscard]] ShapeLibrary& shapes();

    // PhysicsBackend
    void step(World& world, float dt, std::vector<ContactEvent>& contacts) override;
    std::optional<RaycastHit> raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance) override;
    void sceneUnloading(World& world) override;

    JointId addJoint(const TowJoint& joint);
    void removeJoint(JointId id);
    // Whether the joint currently holds its two bodies together.
    [[nodiscard]] bool jointConnected(JointId id) const;

    // The hook is called for the rigid body of `object` whenever that body exists.
    void addHook(SceneObject object, BodyHook& hook);
    void removeHook(BodyHook& hook);

    // The body of an object now in the simulation, for the vehicle package and tests.
    [[nodiscard]] btRigidBody* rigidBody(ObjectId object) const;
    [[nodiscard]] std::size_t bodyCount() const;

private:
    friend class BodyHook;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace furrow
