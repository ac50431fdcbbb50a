/*
 * Keeps one Body per world object that has a rigid body or colliders, and carries changes both
 * ways between the world and Bullet. syncBodies() takes in what the game changed: it walks the
 * whole world after a change of structure and otherwise only the bodies it already has, and
 * syncBody() then creates, rebuilds, updates or removes each. writeBack() carries the simulated
 * poses and velocities back to the objects. Stamps and copies of the last known values, held in
 * each Body, tell the game's changes from the simulation's own, so both directions must keep them
 * current.
 */
#include "engine/physics/bullet_world.hpp"

#include <algorithm>

#include "engine/physics/broadphase_rebuild.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collision_parts.hpp"

namespace furrow {

namespace {

constexpr float kDefaultFriction = 0.8f;

bool sameCollider(const ColliderData& a, const ColliderData& b) {
    return a.shape == b.shape && a.center == b.center && a.size == b.size && a.isTrigger == b.isTrigger &&
           a.mesh == b.mesh;
}

// Order counts: the same colliders in another order, or a list of another length, are a difference
// and lead to a rebuild.
bool sameColliders(const std::vector<ColliderData>& a, const std::vector<ColliderData>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameCollider);
}

// Multiplies the local scales from the object up to its root, axis by axis; a scale of 2 under a
// parent of 3 gives 6. Rotations between the levels play no part.
Vec3 worldScale(const World& w, ObjectId id) {
    Vec3 s{1, 1, 1};
    for (ObjectId a = id; w.alive(a); a = w.parent(a)) s = scaled(s, w.localScale(a));
    return s;
}

// The slot of the nearest object, itself or above it, that carries a rigid body.
int rigidOwner(World& w, ObjectId id) {
    for (ObjectId a = id; w.alive(a); a = w.parent(a)) {
        const Components* c = w.componentsUnstamped(a);
        if (c && c->rigidBody) return static_cast<int>(a.index);
    }
    return kNoOwner;
}

// A static part at rest is skipped against other static parts by Bullet; one that rides on a
// rigid body must stay awake to meet them.
void setStatic(btCollisionObject& o, bool riding) {
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    const int state = riding ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    // Forced, because Bullet's plain setActivationState() does not leave DISABLE_DEACTIVATION, and
    // a part that stops riding on a body has to.
    if (o.getActivationState() != state) o.forceActivationState(state);
}

// The part keeps bare pointers to the shape and to `info`, so both must outlive it; here they are
// members of the same Body. A part without an owner is static and asleep, one with an owner is
// kept awake.
std::unique_ptr<btCollisionObject> makeStaticPart(ShapeSet& shapes, PartInfo& info, const btTransform& pose,
                                                  int owner) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.top);
    o->setWorldTransform(pose * shapes.offset);
    o->setInterpolationWorldTransform(pose * shapes.offset);
    o->setFriction(kDefaultFriction);
    o->setUserPointer(&info);
    o->setUserIndex(owner);
    if (info.trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    setStatic(*o, owner != kNoOwner);
    return o;
}

// Switches the body between following its object and being simulated. The flags and mass set here
// decide how Bullet files the body when it is added, so call this only while the body is outside
// the dynamics world.
void applyMotion(Body& b, bool kinematic) {
    btRigidBody& r = *b.rigid;
    b.kinematic = kinematic;
    if (kinematic) {
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        // A massless body counts as static to Bullet; ours still moves with its object.
        r.setCollisionFlags((r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A mass above zero also makes Bullet clear the static flag; createBody() keeps b.mass at
        // 0.001 or more.
        r.setMassProps(b.mass, b.inertia);
    }
    // The world-space inertia is derived from the mass properties just set and would otherwise
    // stay that of the old motion.
    r.updateInertiaTensor();
    b.mainInfo.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
}

// Bullet multiplies motion by these factors, so 0 locks an axis and 1 leaves it free. With
// RotationX and RotationZ frozen the angular factor is (0, 1, 0): the body can only turn about Y.
void applyFrozen(Body& b, std::uint8_t frozen) {
    auto free = [frozen](FreezeAxes axis) { return (frozen & static_cast<std::uint8_t>(axis)) ? 0.0f : 1.0f; };
    b.rigid->setLinearFactor(
        btVector3(free(FreezeAxes::PositionX), free(FreezeAxes::PositionY), free(FreezeAxes::PositionZ)));
    b.rigid->setAngularFactor(
        btVector3(free(FreezeAxes::RotationX), free(FreezeAxes::RotationY), free(FreezeAxes::RotationZ)));
    b.frozen = frozen;
}

// A part without a rigid body that nothing moved, scaled or reshaped since the last sync: what
// the full sync would leave as it is, told apart cheaply since most parts stay so on every step.
// Colliders are compared only when someone may have changed them.
bool untouchedStatic(World& w, Body& b) {
    if (b.hasRigidBody) return false;
    if (w.stampsAre(b.id, b.poseStamp, b.componentsStamp)) return true;
    // Someone took the components since: the part stays if they still match it.
    const Components* c = w.componentsUnstamped(b.id);
    if (!c || c->rigidBody || w.poseStamp(b.id) != b.poseStamp || !sameColliders(b.colliders, c->colliders))
        return false;
    // Taking over the new stamp lets the next step end at the cheap check above instead of
    // comparing colliders again.
    b.componentsStamp = w.componentsStamp(b.id);
    return true;
}

// Tells whether the existing body can be kept and merely updated; false makes syncBody() rebuild
// it.
bool sameShape(const Body& b, const Components& c, Vec3 scale) {
    if (b.hasRigidBody != c.rigidBody.has_value() || !(b.scale == scale) || !sameColliders(b.colliders, c.colliders))
        return false;
    // The mass is clamped just as createBody() clamps it. A component mass of 0 is stored as
    // 0.001, and compared unclamped it would force a rebuild on every sync.
    return !b.hasRigidBody || std::max(c.rigidBody->mass, 1e-3f) == b.mass;
}

}  // namespace

// Builds the Bullet objects for one world object and files them under its slot. Solid colliders
// form the main part, either the rigid body or a fixed part, and triggers beside them form a
// separate sensor. The slot must be empty, since a body still in it would be freed without being
// taken out of the dynamics world.
void BulletPhysics::Impl::createBody(World& w, ObjectId id, Components& c, Vec3 scale) {
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.id = id;
    b.parent = w.parent(id);
    b.hasRigidBody = c.rigidBody.has_value();
    b.colliders = c.colliders;
    b.scale = scale;
    b.position = w.position(id);
    b.rotation = w.rotation(id);
    b.poseStamp = w.poseStamp(id);
    // Bullet gets a unit rotation, while b.rotation keeps the object's own value so that update()
    // compares like with like.
    const btTransform pose = toBt(b.position, b.rotation.normalized());
    const int owner = rigidOwner(w, id);
    b.mainInfo.object = b.sensorInfo.object = id;
    b.sensorInfo.trigger = true;
    b.sensorInfo.onRigidBody = b.mainInfo.onRigidBody = owner != kNoOwner;

    const bool movable = b.hasRigidBody;
    const bool solids = shapes.build(c.colliders, false, scale, movable, b.hasRigidBody, b.mainShapes);
    if (b.hasRigidBody) {
        const RigidBodyData& rd = *c.rigidBody;
        b.mass = std::max(rd.mass, 1e-3f);
        bool triggerBody = false;
        // With no solid collider the triggers become the rigid body's own shape, and the body then
        // gets no contact response.
        if (!solids)
            triggerBody = shapes.build(c.colliders, true, scale, movable, true, b.mainShapes);
        else if (shapes.build(c.colliders, true, scale, movable, false, b.sensorShapes))
            b.sensor = makeStaticPart(b.sensorShapes, b.sensorInfo, pose, owner);
        btCollisionShape* shape = b.mainShapes.top;
        // Without colliders the body still needs a shape and some inertia to turn with. It takes
        // that of a sphere of radius 0.5: a mass of 10 gives 0.4 * 10 * 0.25 = 1 about each axis.
        if (!shape) {
            b.mainInfo.inert = true;
            shape = b.mainShapes.keep(std::make_unique<btEmptyShape>());
            btSphereShape(0.5f).calculateLocalInertia(b.mass, b.inertia);
        } else {
            shape->calculateLocalInertia(b.mass, b.inertia);
        }
        b.mainInfo.trigger = triggerBody;
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, b.inertia);
        info.m_friction = kDefaultFriction;
        b.rigid = std::make_unique<btRigidBody>(info);
        b.rigid->setWorldTransform(pose);
        b.rigid->setInterpolationWorldTransform(pose);
        b.rigid->setUserPointer(&b.mainInfo);
        b.rigid->setUserIndex(owner);
        if (triggerBody || b.mainInfo.inert)
            b.rigid->setCollisionFlags(b.rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Trigger stays and vehicle input must reach bodies at rest, so nothing sleeps.
        b.rigid->setActivationState(DISABLE_DEACTIVATION);
        // Must come before addRigidBody(), which picks the collision group from the flags set
        // here.
        applyMotion(b, rd.kinematic);
        applyFrozen(b, rd.frozen);
        if (!b.kinematic) {
            b.rigid->setLinearVelocity(toBt(rd.velocity));
            b.rigid->setAngularVelocity(toBt(rd.angularVelocity));
        }
        // Remembered as the component has them, so that update() sees a difference only once the
        // game writes a new velocity.
        b.velocity = rd.velocity;
        b.angularVelocity = rd.angularVelocity;
        dynamics.addRigidBody(b.rigid.get());
    } else {
        if (solids) b.fixed = makeStaticPart(b.mainShapes, b.mainInfo, pose, owner);
        if (shapes.build(c.colliders, true, scale, movable, false, b.sensorShapes))
            b.sensor = makeStaticPart(b.sensorShapes, b.sensorInfo, pose, owner);
        if (b.fixed) dynamics.addCollisionObject(b.fixed.get());
    }
    if (b.sensor) dynamics.addCollisionObject(b.sensor.get());
    // Growing the list moves only the owning pointers. The bodies stay where they are, so the
    // addresses given to Bullet and held in `live` and `rigid` remain valid.
    if (bodies.size() <= id.index) bodies.resize(id.index + 1);
    bodies[id.index] = std::move(owned);
}

// Joints and hooks let go first, while the body is still in the dynamics world and its memory
// valid. Then its parts leave the world, and only the last line frees them.
void BulletPhysics::Impl::removeBody(std::size_t slot) {
    Body& b = *bodies[slot];
    if (b.rigid) {
        for (auto& j : joints)
            if (j.a == b.rigid.get() || j.b == b.rigid.get()) disconnect(j);
        for (auto& h : hooks)
            if (h.body == b.rigid.get()) {
                h.body = nullptr;
                h.hook->bodyRemoved(dynamics);
            }
        dynamics.removeRigidBody(b.rigid.get());
    }
    if (b.fixed) dynamics.removeCollisionObject(b.fixed.get());
    if (b.sensor) dynamics.removeCollisionObject(b.sensor.get());
    bodies[slot].reset();
}

void BulletPhysics::Impl::setKinematic(Body& b, bool kinematic) {
    // Bullet sorts bodies into static and moving when they are added.
    dynamics.removeRigidBody(b.rigid.get());
    applyMotion(b, kinematic);
    b.rigid->setActivationState(DISABLE_DEACTIVATION);
    dynamics.addRigidBody(b.rigid.get());
}

// Moves a part that Bullet does not move itself; a null part is skipped. Its box is refreshed at
// once, so the broadphase finds it at the new place without waiting for a step.
void BulletPhysics::Impl::placeStatic(btCollisionObject* o, const ShapeSet& shapes, const btTransform& pose) {
    if (!o) return;
    o->setWorldTransform(pose * shapes.offset);
    o->setInterpolationWorldTransform(pose * shapes.offset);
    dynamics.updateSingleAabb(o);
}

void BulletPhysics::Impl::update(World& w, Body& b, Components& c, bool structural, std::uint64_t poseStamp) {
    // Which rigid body a part rides on changes only with the hierarchy.
    if (structural) {
        const int owner = rigidOwner(w, b.id);
        b.mainInfo.onRigidBody = b.sensorInfo.onRigidBody = owner != kNoOwner;
        for (btCollisionObject* o : {b.main(), b.sensor.get()})
            if (o) o->setUserIndex(owner);
        if (b.fixed) setStatic(*b.fixed, owner != kNoOwner);
        if (b.sensor) setStatic(*b.sensor, owner != kNoOwner);
    }

    if (b.rigid) {
        RigidBodyData& rd = *c.rigidBody;
        if (rd.kinematic != b.kinematic) {
            setKinematic(b, rd.kinematic);
            // A switch in either direction starts from rest. Clearing both copies keeps the checks
            // below from taking an old velocity for a new one.
            rd.velocity = rd.angularVelocity = Vec3{};
            b.velocity = b.angularVelocity = Vec3{};
        }
        if (rd.frozen != b.frozen) applyFrozen(b, rd.frozen);
        if (!b.kinematic) {
            // Only a velocity the game changed is passed on; an unchanged one leaves Bullet's own
            // value alone.
            if (!(rd.velocity == b.velocity)) b.rigid->setLinearVelocity(toBt(rd.velocity));
            if (!(rd.angularVelocity == b.angularVelocity)) b.rigid->setAngularVelocity(toBt(rd.angularVelocity));
            b.velocity = rd.velocity;
            b.angularVelocity = rd.angularVelocity;
        }
    }

    if (poseStamp == b.poseStamp) return;
    b.poseStamp = poseStamp;
    const Vec3 p = w.position(b.id);
    const Quat q = w.rotation(b.id);
    // The stamp can change while the pose comes out equal; the body is then left undisturbed.
    if (p == b.position && q == b.rotation) return;
    // Game code moved the object (or its parent): the body jumps there.
    b.position = p;
    b.rotation = q;
    const btTransform pose = toBt(p, q.normalized());
    if (b.rigid) {
        b.rigid->setWorldTransform(pose);
        b.rigid->setInterpolationWorldTransform(pose);
        b.rigid->activate(true);
        dynamics.updateSingleAabb(b.rigid.get());
    }
    placeStatic(b.fixed.get(), b.mainShapes, pose);
    placeStatic(b.sensor.get(), b.sensorShapes, pose);
}

// Brings one object's body up to date and returns it, or null when the object should have none. A
// returned body may be a new one, so callers must drop the pointer they had.
Body* BulletPhysics::Impl::syncBody(World& w, ObjectId id, bool structural) {
    Components* c = w.componentsUnstamped(id);
    Body* b = id.index < bodies.size() ? bodies[id.index].get() : nullptr;
    // The slot now belongs to another object, so the old one's body goes first.
    if (b && !(b->id == id)) {
        removeBody(id.index);
        b = nullptr;
    }
    // Activity and destruction marks are looked up only on a structural sync; the quick path
    // relies on the structure version for them.
    const bool wanted = c && (c->rigidBody || !c->colliders.empty()) &&
                        (!structural || (w.activeInHierarchy(id) && !w.markedForDestroy(id)));
    if (!wanted) {
        if (b) removeBody(id.index);
        return nullptr;
    }
    // Scale and pose are worked out again only when the object or one above it was touched.
    const std::uint64_t poseStamp = w.poseStamp(id);
    const Vec3 scale = b && !structural && poseStamp == b->poseStamp ? b->scale : worldScale(w, id);
    if (b && (!sameShape(*b, *c, scale) || !(b->parent == w.parent(id)))) {
        // The rebuilt body keeps the motion the old one had.
        if (b->rigid && c->rigidBody && !b->kinematic) {
            // Written to the component because createBody() reads its starting velocity there.
            c->rigidBody->velocity = fromBt(b->rigid->getLinearVelocity());
            c->rigidBody->angularVelocity = fromBt(b->rigid->getAngularVelocity());
        }
        removeBody(id.index);
        b = nullptr;
    }
    if (!b) {
        createBody(w, id, *c, scale);
        b = bodies[id.index].get();
    } else {
        update(w, *b, *c, structural, poseStamp);
    }
    // Set for new and kept bodies alike; untouchedStatic() compares against it on the next sync.
    b->componentsStamp = w.componentsStamp(id);
    return b;
}

void BulletPhysics::Impl::syncBodies(World& w) {
    if (w.structureVersion() == syncedVersion) {
        // Nothing came, went, switched or moved in the hierarchy: only objects that have a body
        // can need one changed.
        std::size_t kept = 0;
        rigid.clear();
        for (Body* b : live)
            if (untouchedStatic(w, *b)) {
                // Packs the list in place. `kept` never passes the entry being read, so nothing
                // unread is overwritten: if B of A, B, C loses its body, C moves to B's place and
                // the list shrinks to two.
                live[kept++] = b;
            } else if (Body* now = syncBody(w, b->id, false)) {
                live[kept++] = now;
                if (now->rigid) rigid.push_back(now);
            }
        live.resize(kept);
        return;
    }
    // Each body reached in this walk gets the new stamp; those left with an older one belong to
    // objects no longer listed and are swept out below.
    ++stamp;
    live.clear();
    rigid.clear();
    for (const ObjectId id : w.objects()) {
        if (Body* b = syncBody(w, id, true)) {
            b->seen = stamp;
            live.push_back(b);
            if (b->rigid) rigid.push_back(b);
        }
    }
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i] && bodies[i]->seen != stamp) removeBody(i);
    // Objects come and go a level at a time; rebalanced, the broadphase trees answer the wheels'
    // rays with fewer tests.
    for (btDbvt& tree : broadphase.m_sets) rebuildTopDown(tree);
}

void BulletPhysics::Impl::writeBack(World& w) {
    for (Body* body : rigid) {
        // A kinematic body is led by its object, so there is nothing to bring back.
        if (body->kinematic) continue;
        Body& b = *body;
        const btTransform& t = b.rigid->getWorldTransform();
        w.setPosition(b.id, fromBt(t.getOrigin()));
        w.setRotation(b.id, fromBt(t.getRotation()));
        // Read back from the world rather than copied from Bullet, so that update() later compares
        // against exactly what the world reports and does not take this move for the game's.
        b.position = w.position(b.id);
        b.rotation = w.rotation(b.id);
        b.poseStamp = w.poseStamp(b.id);
        b.velocity = fromBt(b.rigid->getLinearVelocity());
        b.angularVelocity = fromBt(b.rigid->getAngularVelocity());
        if (Components* c = w.componentsUnstamped(b.id); c && c->rigidBody) {
            c->rigidBody->velocity = b.velocity;
            c->rigidBody->angularVelocity = b.angularVelocity;
        }
        // The sensor is a separate collision object and would otherwise stay behind when its body
        // moves.
        placeStatic(b.sensor.get(), b.sensorShapes, t);
    }
}

}  // namespace furrow
