#include "engine/physics/bullet_physics.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/world.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collision_parts.hpp"

namespace furrow {

namespace {

// Points that close count as touching for a pair already in contact, so that a body resting on
// another does not flicker in and out of contact.
constexpr float kEntryDistance = 0.0f;
constexpr float kDefaultFriction = 0.8f;

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// What the pair filter and the contact pass know of one collision object (its user pointer).
struct PartInfo {
    ObjectId object;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool onRigidBody = false;  // its own rigid body or an ancestor's
    bool inert = false;        // a rigid body without colliders
};

const PartInfo& infoOf(const btCollisionObject& o) { return *static_cast<const PartInfo*>(o.getUserPointer()); }

// Contacts need something that moves: a solid pair needs a dynamic body, a trigger pair a rigid
// body on either side; the parts of one rigid body never meet each other.
bool interacts(const btCollisionObject& a, const btCollisionObject& b) {
    const PartInfo& ia = infoOf(a);
    const PartInfo& ib = infoOf(b);
    if (ia.inert || ib.inert) return false;
    if (ownerOf(a) != kNoOwner && ownerOf(a) == ownerOf(b)) return false;
    if (ia.trigger || ib.trigger) return ia.onRigidBody || ib.onRigidBody;
    return ia.motion == Motion::Dynamic || ib.motion == Motion::Dynamic;
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return interacts(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                         *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

struct SolidClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestRayResultCallback::needsCollision(proxy) &&
               isSolid(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

bool sameCollider(const ColliderData& a, const ColliderData& b) {
    return a.shape == b.shape && a.center == b.center && a.size == b.size && a.isTrigger == b.isTrigger &&
           a.mesh == b.mesh;
}

bool sameColliders(const std::vector<ColliderData>& a, const std::vector<ColliderData>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameCollider);
}

Vec3 absScaled(Vec3 v, Vec3 s) { return {std::fabs(v.x * s.x), std::fabs(v.y * s.y), std::fabs(v.z * s.z)}; }
Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
float maxAbs(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

Vec3 worldScale(const World& w, ObjectId id) {
    Vec3 s{1, 1, 1};
    for (ObjectId a = id; w.alive(a); a = w.parent(a)) s = scaled(s, w.localScale(a));
    return s;
}

// The slot of the nearest object, itself or above it, that carries a rigid body.
int rigidOwner(World& w, ObjectId id) {
    for (ObjectId a = id; w.alive(a); a = w.parent(a)) {
        const Components* c = w.components(a);
        if (c && c->rigidBody) return static_cast<int>(a.index);
    }
    return kNoOwner;
}

// The Bullet shapes of one collision object and the data they point into.
struct ShapeSet {
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::shared_ptr<const HeightField>> fields;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the top shape last
    btCollisionShape* top = nullptr;

    btCollisionShape* keep(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
};

struct Body {
    ObjectId id;
    ObjectId parent;
    bool hasRigidBody = false;
    float mass = 1.0f;
    Vec3 scale{1, 1, 1};
    std::vector<ColliderData> colliders;

    ShapeSet mainShapes;
    ShapeSet sensorShapes;
    std::unique_ptr<btRigidBody> rigid;        // objects with a rigid body
    std::unique_ptr<btCollisionObject> fixed;  // solid colliders of objects without one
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

struct PairKey {
    ObjectId lo;
    ObjectId hi;
    bool trigger = false;
    [[nodiscard]] auto tie() const { return std::tuple(lo.index, lo.generation, hi.index, hi.generation, trigger); }
    friend bool operator<(const PairKey& a, const PairKey& b) { return a.tie() < b.tie(); }
    friend bool operator==(const PairKey& a, const PairKey& b) { return a.tie() == b.tie(); }
};

struct Touch {
    PairKey key;
    float distance = 0.0f;
    Vec3 point;
};

PairKey makeKey(ObjectId a, ObjectId b, bool trigger) {
    const bool aFirst = std::tuple(a.index, a.generation) < std::tuple(b.index, b.generation);
    return aFirst ? PairKey{a, b, trigger} : PairKey{b, a, trigger};
}

}  // namespace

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
    ShapeLibrary library;

    std::vector<std::unique_ptr<Body>> bodies;  // by object slot
    std::vector<HookEntry> hooks;
    std::vector<JointEntry> joints;
    JointId nextJoint = 1;
    std::vector<PairKey> touching;  // pairs in contact after the last step, sorted
    std::vector<Touch> touches;
    std::set<std::string, std::less<>> warned;
    std::uint32_t stamp = 0;
    std::uint64_t syncedVersion = ~std::uint64_t{0};

    Impl() {
        dynamics.setGravity({0, kGravity, 0});
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        // Static colliders are moved by us alone, and we refresh their bounds when we do.
        dynamics.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (auto& j : joints) disconnect(j);
        for (auto& h : hooks) {
            if (h.body) h.hook->bodyRemoved(dynamics);
            h.hook->m_physics = nullptr;
        }
        hooks.clear();
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]) removeBody(i);
    }

    void warnOnce(const std::string& what) {
        if (warned.insert(what).second) std::cerr << "furrow: " << what << '\n';
    }

    [[nodiscard]] Body* bodyOf(ObjectId id) const {
        if (id.index >= bodies.size()) return nullptr;
        Body* b = bodies[id.index].get();
        return b && b->id == id ? b : nullptr;
    }

    [[nodiscard]] btRigidBody* rigidOf(ObjectId id) const {
        const Body* b = bodyOf(id);
        return b ? b->rigid.get() : nullptr;
    }

    // ---- shapes

    std::unique_ptr<btCollisionShape> makeShape(const ColliderData& c, Vec3 scale, bool movable, ShapeSet& set,
                                                btTransform& local) {
        local.setIdentity();
        local.setOrigin(toBt(scaled(c.center, scale)));
        switch (c.shape) {
            case ColliderShape::Box: {
                const Vec3 half = absScaled(c.size, scale) * 0.5f;
                return std::make_unique<btBoxShape>(
                    btVector3(std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)));
            }
            case ColliderShape::Sphere:
                return std::make_unique<btSphereShape>(std::max(std::fabs(c.size.x) * maxAbs(scale), 1e-3f));
            case ColliderShape::Capsule: {
                const float r = std::max(std::fabs(c.size.x) * std::max(std::fabs(scale.x), std::fabs(scale.z)), 1e-3f);
                const float h = std::fabs(c.size.y * scale.y);
                return std::make_unique<btCapsuleShape>(r, std::max(h - 2.0f * r, 0.0f));
            }
            case ColliderShape::Mesh: {
                const auto mesh = library.mesh(c.mesh);
                if (!mesh) {
                    warnOnce("no collision mesh named \"" + c.mesh + "\"; that collider is left out");
                    return nullptr;
                }
                if (movable) {
                    // Bullet moves convex shapes only; a moving mesh collides as its hull.
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const Vec3& v : mesh->vertices) hull->addPoint(toBt(scaled(v, scale)), false);
                    hull->recalcLocalAabb();
                    return hull;
                }
                auto triangles = std::make_unique<btTriangleMesh>(true, false);
                for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
                    triangles->addTriangle(toBt(scaled(mesh->vertices[mesh->indices[i]], scale)),
                                           toBt(scaled(mesh->vertices[mesh->indices[i + 1]], scale)),
                                           toBt(scaled(mesh->vertices[mesh->indices[i + 2]], scale)));
                auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
                set.meshes.push_back(std::move(triangles));
                return shape;
            }
            case ColliderShape::HeightField: {
                const auto field = library.heightField(c.mesh);
                if (!field) {
                    warnOnce("no height field named \"" + c.mesh + "\"; that collider is left out");
                    return nullptr;
                }
                if (movable) {
                    warnOnce("height field \"" + c.mesh + "\" on a rigid body; only static terrain is supported");
                    return nullptr;
                }
                const auto [lo, hi] = std::minmax_element(field->heights.begin(), field->heights.end());
                const float minH = *lo;
                const float maxH = std::max(*hi, *lo + 1e-3f);
                auto shape = std::make_unique<btHeightfieldTerrainShape>(field->columns, field->rows, field->heights.data(),
                                                                         1.0f, minH, maxH, 1, PHY_FLOAT, false);
                shape->setLocalScaling(btVector3(field->cellSize * std::fabs(scale.x), std::fabs(scale.y),
                                                 field->cellSize * std::fabs(scale.z)));
                // Bullet centres the grid on its bounds; ours starts at the object's origin.
                const Vec3 corner{0.5f * static_cast<float>(field->columns - 1) * field->cellSize,
                                  0.5f * (minH + maxH), 0.5f * static_cast<float>(field->rows - 1) * field->cellSize};
                local.setOrigin(local.getOrigin() + toBt(scaled(corner, scale)));
                set.fields.push_back(field);
                return shape;
            }
        }
        return nullptr;
    }

    // Builds the shape of the colliders whose trigger flag is `triggers`; false when there is none.
    bool buildShapes(const std::vector<ColliderData>& colliders, bool triggers, Vec3 scale, bool movable,
                     ShapeSet& set) {
        std::vector<std::pair<btCollisionShape*, btTransform>> parts;
        for (const ColliderData& c : colliders) {
            if (c.isTrigger != triggers) continue;
            btTransform local;
            auto shape = makeShape(c, scale, movable, set, local);
            if (shape) parts.emplace_back(set.keep(std::move(shape)), local);
        }
        if (parts.empty()) return false;
        const bool plain = parts.size() == 1 && parts.front().second.getOrigin().isZero();
        if (plain) {
            set.top = parts.front().first;
            return true;
        }
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (auto& [shape, local] : parts) compound->addChildShape(local, shape);
        set.top = set.keep(std::move(compound));
        return true;
    }

    // ---- bodies

    // A static part at rest is skipped against other static parts by Bullet; one that rides on a
    // rigid body must stay awake to meet them.
    static void setStatic(btCollisionObject& o, bool riding) {
        o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        const int state = riding ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
        if (o.getActivationState() != state) o.forceActivationState(state);
    }

    std::unique_ptr<btCollisionObject> makeStaticPart(ShapeSet& shapes, PartInfo& info, const btTransform& pose,
                                                      int owner) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.top);
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
        o->setFriction(kDefaultFriction);
        o->setUserPointer(&info);
        o->setUserIndex(owner);
        if (info.trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        setStatic(*o, owner != kNoOwner);
        return o;
    }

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
            r.setMassProps(b.mass, b.inertia);
        }
        r.updateInertiaTensor();
        b.mainInfo.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
    }

    static void applyFrozen(Body& b, std::uint8_t frozen) {
        auto free = [frozen](FreezeAxes axis) { return (frozen & static_cast<std::uint8_t>(axis)) ? 0.0f : 1.0f; };
        b.rigid->setLinearFactor(btVector3(free(FreezeAxes::PositionX), free(FreezeAxes::PositionY),
                                           free(FreezeAxes::PositionZ)));
        b.rigid->setAngularFactor(btVector3(free(FreezeAxes::RotationX), free(FreezeAxes::RotationY),
                                            free(FreezeAxes::RotationZ)));
        b.frozen = frozen;
    }

    void createBody(World& w, ObjectId id, Components& c, Vec3 scale) {
        auto owned = std::make_unique<Body>();
        Body& b = *owned;
        b.id = id;
        b.parent = w.parent(id);
        b.hasRigidBody = c.rigidBody.has_value();
        b.colliders = c.colliders;
        b.scale = scale;
        b.position = w.position(id);
        b.rotation = w.rotation(id);
        const btTransform pose = toBt(b.position, b.rotation.normalized());
        const int owner = rigidOwner(w, id);
        b.mainInfo.object = b.sensorInfo.object = id;
        b.sensorInfo.trigger = true;
        b.sensorInfo.onRigidBody = b.mainInfo.onRigidBody = owner != kNoOwner;

        const bool movable = b.hasRigidBody;
        const bool solids = buildShapes(c.colliders, false, scale, movable, b.mainShapes);
        if (b.hasRigidBody) {
            const RigidBodyData& rd = *c.rigidBody;
            b.mass = std::max(rd.mass, 1e-3f);
            bool triggerBody = false;
            if (!solids) triggerBody = buildShapes(c.colliders, true, scale, movable, b.mainShapes);
            else if (buildShapes(c.colliders, true, scale, movable, b.sensorShapes))
                b.sensor = makeStaticPart(b.sensorShapes, b.sensorInfo, pose, owner);
            btCollisionShape* shape = b.mainShapes.top;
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
            applyMotion(b, rd.kinematic);
            applyFrozen(b, rd.frozen);
            if (!b.kinematic) {
                b.rigid->setLinearVelocity(toBt(rd.velocity));
                b.rigid->setAngularVelocity(toBt(rd.angularVelocity));
            }
            b.velocity = rd.velocity;
            b.angularVelocity = rd.angularVelocity;
            dynamics.addRigidBody(b.rigid.get());
        } else {
            if (solids) b.fixed = makeStaticPart(b.mainShapes, b.mainInfo, pose, owner);
            if (buildShapes(c.colliders, true, scale, movable, b.sensorShapes))
                b.sensor = makeStaticPart(b.sensorShapes, b.sensorInfo, pose, owner);
            if (b.fixed) dynamics.addCollisionObject(b.fixed.get());
        }
        if (b.sensor) dynamics.addCollisionObject(b.sensor.get());
        if (bodies.size() <= id.index) bodies.resize(id.index + 1);
        bodies[id.index] = std::move(owned);
    }

    void removeBody(std::size_t slot) {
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

    void setKinematic(Body& b, bool kinematic) {
        // Bullet sorts bodies into static and moving when they are added.
        dynamics.removeRigidBody(b.rigid.get());
        applyMotion(b, kinematic);
        b.rigid->setActivationState(DISABLE_DEACTIVATION);
        dynamics.addRigidBody(b.rigid.get());
    }

    void placeStatic(btCollisionObject* o, const btTransform& pose) {
        if (!o) return;
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
        dynamics.updateSingleAabb(o);
    }

    [[nodiscard]] static bool sameShape(const Body& b, const Components& c, Vec3 scale) {
        if (b.hasRigidBody != c.rigidBody.has_value() || !(b.scale == scale) || !sameColliders(b.colliders, c.colliders))
            return false;
        return !b.hasRigidBody || std::max(c.rigidBody->mass, 1e-3f) == b.mass;
    }

    void update(World& w, Body& b, Components& c) {
        const int owner = rigidOwner(w, b.id);
        b.mainInfo.onRigidBody = b.sensorInfo.onRigidBody = owner != kNoOwner;
        for (btCollisionObject* o : {b.main(), b.sensor.get()})
            if (o) o->setUserIndex(owner);
        if (b.fixed) setStatic(*b.fixed, owner != kNoOwner);
        if (b.sensor) setStatic(*b.sensor, owner != kNoOwner);

        if (b.rigid) {
            RigidBodyData& rd = *c.rigidBody;
            if (rd.kinematic != b.kinematic) {
                setKinematic(b, rd.kinematic);
                rd.velocity = rd.angularVelocity = Vec3{};
                b.velocity = b.angularVelocity = Vec3{};
            }
            if (rd.frozen != b.frozen) applyFrozen(b, rd.frozen);
            if (!b.kinematic) {
                if (!(rd.velocity == b.velocity)) b.rigid->setLinearVelocity(toBt(rd.velocity));
                if (!(rd.angularVelocity == b.angularVelocity)) b.rigid->setAngularVelocity(toBt(rd.angularVelocity));
                b.velocity = rd.velocity;
                b.angularVelocity = rd.angularVelocity;
            }
        }

        const Vec3 p = w.position(b.id);
        const Quat q = w.rotation(b.id);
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
        placeStatic(b.fixed.get(), pose);
        placeStatic(b.sensor.get(), pose);
    }

    void syncBodies(World& w) {
        ++stamp;
        for (const ObjectId id : w.objects()) {
            Components* c = w.components(id);
            Body* b = id.index < bodies.size() ? bodies[id.index].get() : nullptr;
            if (b && !(b->id == id)) {
                removeBody(id.index);
                b = nullptr;
            }
            const bool wanted = c && (c->rigidBody || !c->colliders.empty()) && w.activeInHierarchy(id) &&
                                !w.markedForDestroy(id);
            if (!wanted) {
                if (b) removeBody(id.index);
                continue;
            }
            const Vec3 scale = worldScale(w, id);
            if (b && (!sameShape(*b, *c, scale) || !(b->parent == w.parent(id)))) {
                // The rebuilt body keeps the motion the old one had.
                if (b->rigid && c->rigidBody && !b->kinematic) {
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
                update(w, *b, *c);
            }
            b->seen = stamp;
        }
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i] && bodies[i]->seen != stamp) removeBody(i);
    }

    // ---- joints and hooks

    void disconnect(JointEntry& j) {
        if (j.constraint) dynamics.removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.a = j.b = nullptr;
    }

    void syncJoints(World& w) {
        std::erase_if(joints, [&](JointEntry& j) {
            if (w.alive(j.towing) && w.alive(j.towed)) return false;
            disconnect(j);
            return true;
        });
        for (JointEntry& j : joints) {
            btRigidBody* a = rigidOf(j.towing);
            btRigidBody* b = rigidOf(j.towed);
            if (j.constraint && (a != j.a || b != j.b)) disconnect(j);
            if (j.constraint || !a || !b) continue;
            if (j.design.kind == TowJoint::Kind::Hinge) {
                j.constraint = std::make_unique<btHingeConstraint>(*a, *b, toBt(j.design.hitch), toBt(j.design.hook),
                                                                   toBt(j.design.axis), toBt(j.design.axis));
            } else {
                j.constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, toBt(j.design.hitch), toBt(j.design.hook));
            }
            j.a = a;
            j.b = b;
            dynamics.addConstraint(j.constraint.get(), true);
        }
    }

    void syncHooks() {
        for (HookEntry& h : hooks) {
            btRigidBody* body = rigidOf(h.object);
            if (body == h.body) continue;
            if (h.body) h.hook->bodyRemoved(dynamics);
            h.body = body;
            if (body) h.hook->bodyAdded(dynamics, *body);
        }
    }

    void sync(World& w) {
        syncBodies(w);
        syncJoints(w);
        syncHooks();
        syncedVersion = w.structureVersion();
    }

    // ---- after the step

    void writeBack(World& w) {
        for (auto& slot : bodies) {
            if (!slot || !slot->rigid || slot->kinematic) continue;
            Body& b = *slot;
            const btTransform& t = b.rigid->getWorldTransform();
            w.setPosition(b.id, fromBt(t.getOrigin()));
            w.setRotation(b.id, fromBt(t.getRotation()));
            b.position = w.position(b.id);
            b.rotation = w.rotation(b.id);
            b.velocity = fromBt(b.rigid->getLinearVelocity());
            b.angularVelocity = fromBt(b.rigid->getAngularVelocity());
            if (Components* c = w.components(b.id); c && c->rigidBody) {
                c->rigidBody->velocity = b.velocity;
                c->rigidBody->angularVelocity = b.angularVelocity;
            }
            placeStatic(b.sensor.get(), t);
        }
    }

    void collectTouches() {
        touches.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            int deepest = 0;
            for (int k = 1; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
            const btManifoldPoint& pt = m->getContactPoint(deepest);
            const PartInfo& a = infoOf(*m->getBody0());
            const PartInfo& b = infoOf(*m->getBody1());
            if (a.object == b.object) continue;
            const Vec3 point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            touches.push_back({makeKey(a.object, b.object, a.trigger || b.trigger), pt.getDistance(), point});
        }
        // One entry per pair: the deepest point of all its manifolds.
        std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
            return x.key == y.key ? x.distance < y.distance : x.key < y.key;
        });
        touches.erase(std::unique(touches.begin(), touches.end(),
                                  [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                      touches.end());
    }

    void report(std::vector<ContactEvent>& out) {
        collectTouches();
        std::vector<PairKey> now;
        std::vector<bool> entered;
        for (const Touch& t : touches) {
            const bool before = std::binary_search(touching.begin(), touching.end(), t.key);
            if (!before && t.distance > kEntryDistance) continue;
            now.push_back(t.key);
            entered.push_back(!before);
        }
        auto both = [&out](ContactKind kind, const PairKey& k, Vec3 point) {
            out.push_back({kind, k.lo, k.hi, point});
            out.push_back({kind, k.hi, k.lo, point});
        };
        std::size_t t = 0;
        auto pointOf = [&](const PairKey& k) {
            while (t < touches.size() && touches[t].key < k) ++t;
            return touches[t].point;
        };
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i].trigger && entered[i]) both(ContactKind::TriggerEnter, now[i], pointOf(now[i]));
        t = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i].trigger) both(ContactKind::TriggerStay, now[i], pointOf(now[i]));
        t = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!now[i].trigger && entered[i]) both(ContactKind::CollisionEnter, now[i], pointOf(now[i]));
        touching = std::move(now);
    }
};

// ---- BodyHook

BodyHook::~BodyHook() {
    if (m_physics) std::erase_if(m_physics->m_impl->hooks, [this](const auto& h) { return h.hook == this; });
}

void BodyHook::leavePhysics() {
    if (m_physics) m_physics->removeHook(*this);
}

// ---- BulletPhysics

BulletPhysics::BulletPhysics() : m_impl(std::make_unique<Impl>()) {}

BulletPhysics::~BulletPhysics() = default;

ShapeLibrary& BulletPhysics::shapes() { return m_impl->library; }

void BulletPhysics::step(World& world, float dt, std::vector<ContactEvent>& contacts) {
    Impl& m = *m_impl;
    m.sync(world);
    for (std::size_t i = 0; i < m.hooks.size(); ++i)
        if (m.hooks[i].body) m.hooks[i].hook->beforeStep(world, dt);
    m.dynamics.stepSimulation(dt, 0);
    m.writeBack(world);
    for (std::size_t i = 0; i < m.hooks.size(); ++i)
        if (m.hooks[i].body) m.hooks[i].hook->afterStep(world, dt);
    m.report(contacts);
}

std::optional<RaycastHit> BulletPhysics::raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance) {
    const Vec3 dir = normalize(direction);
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
    return RaycastHit{world.handle(id), fromBt(ray.m_hitPointWorld), ray.m_closestHitFraction * maxDistance};
}

void BulletPhysics::sceneUnloading(World&) {
    Impl& m = *m_impl;
    for (std::size_t i = 0; i < m.bodies.size(); ++i)
        if (m.bodies[i]) m.removeBody(i);
    m.touching.clear();
}

JointId BulletPhysics::addJoint(const TowJoint& joint) {
    Impl& m = *m_impl;
    Impl::JointEntry e;
    e.id = m.nextJoint++;
    e.towing = joint.towing.id();
    e.towed = joint.towed.id();
    e.design = joint;
    m.joints.push_back(std::move(e));
    return m.joints.back().id;
}

void BulletPhysics::removeJoint(JointId id) {
    std::erase_if(m_impl->joints, [&](Impl::JointEntry& j) {
        if (j.id != id) return false;
        m_impl->disconnect(j);
        return true;
    });
}

bool BulletPhysics::jointConnected(JointId id) const {
    for (const auto& j : m_impl->joints)
        if (j.id == id) return j.constraint != nullptr;
    return false;
}

void BulletPhysics::addHook(SceneObject object, BodyHook& hook) {
    if (hook.m_physics) hook.m_physics->removeHook(hook);
    Impl& m = *m_impl;
    hook.m_physics = this;
    m.hooks.push_back({object.id(), &hook, nullptr});
    if (btRigidBody* body = m.rigidOf(object.id())) {
        m.hooks.back().body = body;
        hook.bodyAdded(m.dynamics, *body);
    }
}

void BulletPhysics::removeHook(BodyHook& hook) {
    Impl& m = *m_impl;
    for (auto it = m.hooks.begin(); it != m.hooks.end(); ++it) {
        if (it->hook != &hook) continue;
        btRigidBody* body = it->body;
        m.hooks.erase(it);
        if (body) hook.bodyRemoved(m.dynamics);
        break;
    }
    hook.m_physics = nullptr;
}

btRigidBody* BulletPhysics::rigidBody(ObjectId object) const { return m_impl->rigidOf(object); }

std::size_t BulletPhysics::bodyCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_impl->bodies.begin(), m_impl->bodies.end(), [](const auto& b) { return b != nullptr; }));
}

}  // namespace furrow
