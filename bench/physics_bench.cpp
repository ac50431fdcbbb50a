// One physics step of a driven tractor among 20 trigger zones: through our backend and vehicle
// package, and the same world built and stepped on bare Bullet.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/bullet_math.hpp"
#include "engine/vehicle/raycast_vehicle.hpp"
#include "engine/vehicle/vehicle_rig.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Shared by both benchmarks: each step simulates 0.02 s, so the 100 warm-up steps cover two
// seconds.
constexpr float kStep = 0.02f;
constexpr int kZones = 20;
constexpr int kWarmUp = 100;
constexpr DriveInput kDriving{0.6f, 0.35f, 0.0f, false};

// Zones on and around the circle the tractor drives, so that it keeps entering and leaving some.
Vec3 zonePlace(int i) {
    // Places lie 18 degrees apart round (0, 14) in x and z, even ones at radius 14, odd ones at
    // 30. Zone 0 is at (14, 1.5, 14); zone 15, at 270 degrees, is at (0, 1.5, -16). The tractor's
    // start at the origin lies on the inner ring.
    const float a = static_cast<float>(i) * (2.0f * kPi / kZones);
    const float r = i % 2 == 0 ? 14.0f : 30.0f;
    return {r * std::cos(a), 1.5f, 14.0f + r * std::sin(a)};
}

// Takes full edge lengths, where the bare Bullet shapes below take half of them.
ColliderData box(Vec3 size, bool trigger) {
    ColliderData c;
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

// Flat ground as a box, or (state.range(0) == 1) rolling farmland as a 281 by 281 height field.
void BM_FurrowStep(benchmark::State& state) {
    // Declared before the world, so that it is destroyed after the engine it is handed to.
    BulletPhysics physics;
    test::TestWorld t;
    t.engine.setPhysics(physics);
    SceneObject ground = t.create("Ground");
    if (state.range(0) == 1) {
        HeightField field;
        // 281 samples two units apart span 560, hence the shift by -280 below. Heights go in row
        // by row, the column running fastest, and stay within 0.4 of zero.
        field.columns = field.rows = 281;
        field.cellSize = 2.0f;
        for (int r = 0; r < field.rows; ++r)
            for (int c = 0; c < field.columns; ++c)
                field.heights.push_back(0.4f * std::sin(0.05f * static_cast<float>(c)) *
                                        std::cos(0.04f * static_cast<float>(r)));
        (void)physics.shapes().addHeightField("farm", std::move(field));
        ColliderData land;
        land.shape = ColliderShape::HeightField;
        // Must be the name the field was registered under just above.
        land.mesh = "farm";
        ground.transform().setPosition({-280, 0, -280});
        ground.components()->colliders = {land};
    } else {
        // Half the box's height down, which puts its top face at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.components()->colliders = {box({400, 1, 400}, false)};
    }
    for (int i = 0; i < kZones; ++i) {
        SceneObject zone = t.create("CheckPoint", "CheckPoints");
        zone.transform().setPosition(zonePlace(i));
        zone.components()->colliders = {box({4, 3, 4}, true)};
    }
    SceneObject chassis = t.create("Tractor1");
    chassis.transform().setPosition({0, 1.6f, 0});
    const VehicleDesign design = VehicleDesign::tractor();
    const VehicleRig rig = rigVehicle(t.world(), chassis, design);
    RaycastVehicle vehicle(design);
    vehicle.attach(physics, chassis, rig.wheels);
    t.startScene();

    std::vector<ContactEvent> contacts;
    auto stepOnce = [&] {
        // Cleared before each step so that the size counts that step's events alone. The vector
        // keeps its capacity, so a warmed-up run seldom has to grow it.
        contacts.clear();
        vehicle.setInput(kDriving);
        physics.step(t.world(), kStep, contacts);
    };
    // Untimed: the drop from the starting height and the first pull away are over before measuring
    // starts.
    for (int i = 0; i < kWarmUp; ++i) stepOnce();
    std::size_t events = 0;
    for (auto _ : state) {
        stepOnce();
        events += contacts.size();
        benchmark::DoNotOptimize(contacts.data());
    }
    state.counters["contacts/step"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
    state.counters["height"] = chassis.transform().position().y;
}
BENCHMARK(BM_FurrowStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What any game needs of wheel rays: skip the chassis itself and trigger volumes.
class BareRaycaster final : public btVehicleRaycaster {
public:
    // Keeps references only, so the world and the chassis must outlive it.
    BareRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) : m_world(world), m_chassis(chassis) {}
    // Null tells the vehicle that this wheel is off the ground; the result is filled in only on a
    // hit.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Ray final : btCollisionWorld::ClosestRayResultCallback {
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject& skip)
                : ClosestRayResultCallback(a, b), m_skip(skip) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // The rays start at the chassis, so without the first test they could hit it. The
                // second drops the zones, which are flagged as having no contact response;
                // otherwise wheels would ride up on them.
                return o != &m_skip && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& m_skip;
        } ray(from, to, m_chassis);
        m_world.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btCollisionWorld& m_world;
    const btCollisionObject& m_chassis;
};

// The same world by hand: one static ground, 20 static trigger boxes, a raycast vehicle with the
// same build, driven with the same input; triggers are read from the manifolds after the step.
void BM_BareBulletStep(benchmark::State& state) {
    // The world keeps pointers to these four, so they come first and are destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});

    btBoxShape groundShape({200, 0.5f, 200});
    // Zero mass makes the body static.
    btRigidBody ground(0, nullptr, &groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    world.addRigidBody(&ground);

    // Half extents of the 4 by 3 by 4 zones; one shape serves them all.
    btBoxShape zoneShape({2, 1.5f, 2});
    std::vector<std::unique_ptr<btCollisionObject>> zones;
    for (int i = 0; i < kZones; ++i) {
        auto z = std::make_unique<btCollisionObject>();
        z->setCollisionShape(&zoneShape);
        z->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(zonePlace(i))));
        z->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Leaving static objects out of the mask keeps zones from pairing with the ground they
        // stand on or with each other.
        world.addCollisionObject(z.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        zones.push_back(std::move(z));
    }

    const VehicleDesign design = VehicleDesign::tractor();
    btBoxShape chassisBox(toBt(design.chassisSize * 0.5f));
    // The compound offsets the box by the design's centre, so the body's origin stays the
    // vehicle's own. The child must be in before the inertia is worked out.
    btCompoundShape chassisShape;
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), toBt(design.chassisCenter)), &chassisBox);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(design.mass, inertia);
    btRigidBody chassis(design.mass, nullptr, &chassisShape, inertia);
    chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, 1.6f, 0}));
    // A body put to sleep would make the remaining steps cheaper and spoil the timing.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&chassis);

    BareRaycaster raycaster(world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = design.suspensionStiffness;
    tuning.m_suspensionCompression = design.dampingCompression;
    tuning.m_suspensionDamping = design.dampingRelaxation;
    tuning.m_maxSuspensionTravelCm = design.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = design.frictionSlip;
    // The limit for each wheel is four times the tractor's whole weight.
    tuning.m_maxSuspensionForce = design.mass * 9.81f * 4.0f;
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    // Axes by index: x is right, y up, z forward. The speed below reads column 2 for the same
    // reason.
    vehicle.setCoordinateSystem(0, 1, 2);
    // The mount is raised by the rest length and the suspension points down, so at rest length the
    // wheel's centre comes back to the given y.
    auto addWheel = [&](float x, float y, float z, float radius, bool front) {
        vehicle
            .addWheel({x, y + design.suspensionRest, z}, {0, -1, 0}, {-1, 0, 0}, design.suspensionRest, radius, tuning,
                      front)
            .m_rollInfluence = design.rollInfluence;
    };
    // The order fixes the indices that stepping relies on: 0 and 1 steer at the front, 2 and 3
    // drive at the rear.
    addWheel(-0.5f * design.frontTrack, design.frontAxleY, design.frontAxleZ, design.frontRadius, true);
    addWheel(0.5f * design.frontTrack, design.frontAxleY, design.frontAxleZ, design.frontRadius, true);
    addWheel(-0.5f * design.rearTrack, design.rearAxleY, design.rearAxleZ, design.rearRadius, false);
    addWheel(0.5f * design.rearTrack, design.rearAxleY, design.rearAxleZ, design.rearRadius, false);
    // As an action, the vehicle is updated inside stepSimulation, with no call of its own.
    world.addAction(&vehicle);

    // Torque at the axle over the wheel radius gives the push at the ground, later halved between
    // the two rear wheels.
    const float force = design.engineTorque * design.driveRatio / design.rearRadius * kDriving.throttle;
    auto stepOnce = [&] {
        for (int w = 0; w < 2; ++w) vehicle.setSteeringValue(kDriving.steer * design.steerLow * kDegToRad, w);
        // Velocity along the chassis's forward axis; at top speed or above, the engine force drops
        // to zero.
        const float speed = chassis.getLinearVelocity().dot(chassis.getWorldTransform().getBasis().getColumn(2));
        const float drive = speed < design.topSpeed ? force : 0.0f;
        for (int w = 2; w < 4; ++w) vehicle.applyEngineForce(drive / 2.0f, w);
        // Zero substeps makes Bullet take exactly one step of the given length, instead of
        // dividing it into its default 1/60 s steps.
        world.stepSimulation(kStep, 0);
        int touching = 0;
        // A manifold can exist while bounding boxes merely overlap, so only those with contact
        // points count. These are touching pairs, not the contact events the other benchmark sums.
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        return touching;
    };
    for (int i = 0; i < kWarmUp; ++i) stepOnce();
    int touching = 0;
    for (auto _ : state) touching += stepOnce();
    state.counters["touching/step"] = benchmark::Counter(touching, benchmark::Counter::kAvgIterations);
    state.counters["height"] = chassis.getWorldTransform().getOrigin().y();

    // The world doesn't own these objects, and they are destroyed before it, so each is taken out
    // while still alive.
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    for (auto& z : zones) world.removeCollisionObject(z.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furrow
