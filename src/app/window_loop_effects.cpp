/*
 * Emits particles around the driven vehicle: exhaust smoke, dust or mud at the wheels, and a burst
 * of spray on entering water. Each frame beginFrame records the real time that passed, and
 * endFrame ages the pool by it, refreshes the lists of water and mud objects, then emits by game
 * time. Smoke and wheel emitters keep their fractions of a particle in carries between frames. The
 * vehicle's id and the water flag also outlive the frame, so the splash comes on entry and not
 * while the vehicle stays in.
 */
#include "app/window_loop_effects.hpp"

#include <algorithm>
#include <cmath>

#include "app/window_loop.hpp"
#include "app/window_loop_cues.hpp"
#include "engine/vehicle/raycast_vehicle.hpp"
#include "scenes/models/models.hpp"
#include "scenes/terrain.hpp"

namespace furrow {

namespace {

constexpr Color kDust{0.72f, 0.62f, 0.47f, 0.45f};
constexpr Color kMud{0.27f, 0.19f, 0.11f, 0.95f};
constexpr Color kSpray{0.86f, 0.93f, 0.98f, 1.0f};
constexpr Color kMist{0.9f, 0.94f, 0.97f, 0.4f};

struct WheelPlace {
    Wheel wheel;
    bool rear;
    float side;
};

// An entry's index also picks its carry in m_wheelCarry, so the two must keep the same length. The
// side is the sign of the wheel's offset along the body's right axis.
constexpr WheelPlace kWheels[] = {{Wheel::FrontLeft, false, -1},
                                  {Wheel::FrontRight, false, 1},
                                  {Wheel::RearLeft, true, -1},
                                  {Wheel::RearRight, true, 1}};

}  // namespace

// Keeping the fraction makes the rate independent of the frame rate. At 40 per second and a frame
// of 1/60 s the carry reaches 0.67 and gives none; the next frame it reaches 1.33, gives one and
// keeps 0.33.
int VehicleEffects::due(float& carry, float perSecond, float seconds) {
    carry += std::max(perSecond, 0.0f) * seconds;
    const int n = static_cast<int>(carry);
    carry -= static_cast<float>(n);
    return n;
}

void VehicleEffects::findMarks(World& world) {
    // The walk over all objects runs only when the world's structure has changed. The tag is
    // tested first, so an object tagged as water is not listed as mud whatever its name.
    if (world.structureVersion() == m_structure) return;
    m_structure = world.structureVersion();
    m_water.clear();
    m_mud.clear();
    for (const ObjectId id : world.objects()) {
        if (world.tag(id) == "Water")
            m_water.push_back(world.handle(id));
        else if (world.name(id).starts_with("Mud"))
            m_mud.push_back(world.handle(id));
    }
}

float VehicleEffects::earthAt(Vec3 at) const {
    const std::shared_ptr<const HeightField>& field = m_ground.field();
    const std::shared_ptr<const std::vector<std::int8_t>>& cover = m_ground.cover();
    // The cover is indexed with the field's rows and columns, so a size that doesn't match counts
    // as no bare earth rather than reading out of bounds.
    if (!field || !cover || cover->size() != field->heights.size()) return 0.0f;
    const Vec3 o = TerrainShape::origin();
    // Rounds to the nearest sample: 7.4 m from the origin with 2 m cells is 3.7, so column 4.
    // Points beyond the grid fall to the bounds test below.
    const auto c = static_cast<long>(std::lround((at.x - o.x) / field->cellSize));
    const auto r = static_cast<long>(std::lround((at.z - o.z) / field->cellSize));
    if (c < 0 || r < 0 || c >= field->columns || r >= field->rows) return 0.0f;
    // Covers of 0 and below give 0, 64 gives about 0.5 and 127 gives 1.
    return std::max(0.0f, static_cast<float>((*cover)[static_cast<std::size_t>(r * field->columns + c)]) / 127.0f);
}

void VehicleEffects::beginFrame(Engine& /*engine*/, double realSeconds) {
    m_realSeconds = static_cast<float>(realSeconds);
}

void VehicleEffects::endFrame(Engine& engine) {
    // Must come before the early return below, or particles would freeze whenever no game time
    // passes or no vehicle is simulated.
    m_pool.step(m_realSeconds);
    const float seconds = engine.deltaTime();
    findMarks(engine.world());
    const SceneObject vehicle = m_driver.drivenVehicle();
    // Forgetting the old vehicle's state lets one that takes over while already in water make its
    // own splash.
    if (vehicle.id() != m_vehicle) {
        m_vehicle = vehicle.id();
        m_inWater = false;
    }
    const RaycastVehicle* v = raycastVehicleOf(engine.world(), vehicle);
    // Returning here leaves m_inWater as it was, so a pause in the water doesn't cause a second
    // splash on resuming.
    if (v == nullptr || !v->inSimulation() || seconds <= 0.0f) return;
    const Transform body = vehicle.transform();
    exhaust(body, *v, seconds);
    wheels(body, *v, seconds);
    const bool inWater = chassisInWater(vehicle, *v, m_water);
    if (inWater && !m_inWater) splash(body, *v);
    m_inWater = inWater;
}

void VehicleEffects::exhaust(const Transform& body, const RaycastVehicle& v, float seconds) {
    const DriveEffort& effort = v.effort();
    // Throttle alone counts for at most 0.6, so full throttle without load gives 4 + 12 * 0.6 =
    // 11.2 puffs a second; full load gives 16.
    const float work = std::max(effort.load, effort.throttle * 0.6f);
    const Vec3 tip = body.position() + body.rotation() * models::tractorExhaust(v.design());
    const Vec3 forward = body.rotation() * Vec3::forward();
    // A thin grey breath at idle, a dark thick plume when it pulls.
    const Color idle{0.6f, 0.6f, 0.62f, 0.14f}, working{0.24f, 0.23f, 0.23f, 0.4f};
    const Color smoke{idle.r + (working.r - idle.r) * work, idle.g + (working.g - idle.g) * work,
                      idle.b + (working.b - idle.b) * work, idle.a + (working.a - idle.a) * work};
    for (int n = due(m_smokeCarry, 4.0f + 12.0f * work, seconds); n > 0; --n) {
        ParticlePool::Spawn s;
        s.position = tip + Vec3{m_random.range(-0.04f, 0.04f), 0, m_random.range(-0.04f, 0.04f)};
        s.velocity = Vec3{m_random.range(-0.25f, 0.25f), 1.4f + 1.2f * work, m_random.range(-0.25f, 0.25f)} +
                     forward * (v.forwardSpeed() * 0.25f);
        s.radius = 0.08f + 0.05f * work;
        s.color = smoke;
        s.life = m_random.range(1.1f, 1.6f);
        s.gravity = -0.4f;
        s.drag = 0.9f;
        s.growth = 0.25f + 0.2f * work;
        m_pool.emit(s);
    }
}

void VehicleEffects::wheels(const Transform& body, const RaycastVehicle& v, float seconds) {
    const VehicleDesign& design = v.design();
    const float speed = std::abs(v.forwardSpeed());
    // The floor of 0.1 on the top speed keeps the division from failing for a design whose top
    // speed is zero.
    const float pace = std::clamp(speed / std::max(design.topSpeed, 0.1f), 0.0f, 1.0f);
    const Vec3 forward = body.rotation() * Vec3::forward(), right = body.rotation() * Vec3::right();
    // Points against the direction of travel, so in reverse the wheels throw towards the front.
    const Vec3 behind = forward * (v.forwardSpeed() >= 0 ? -1.0f : 1.0f);
    for (std::size_t k = 0; k < std::size(kWheels); ++k) {
        const WheelPlace& w = kWheels[k];
        if (!v.grounded(w.wheel)) continue;
        const float radius = w.rear ? design.rearRadius : design.frontRadius;
        // The contact is estimated from the design with the suspension at half its rest length;
        // the wheel's actual travel is not read.
        const Vec3 local{w.side * (w.rear ? design.rearTrack : design.frontTrack) / 2,
                         (w.rear ? design.rearAxleY : design.frontAxleY) - radius - design.suspensionRest * 0.5f,
                         w.rear ? design.rearAxleZ : design.frontAxleZ};
        const Vec3 contact = body.position() + body.rotation() * local;
        // The tested point is raised half a metre above the estimated contact, so a contact
        // slightly below the trigger's floor can still count as in the mud.
        bool inMud = false;
        for (const SceneObject& m : m_mud) inMud = inMud || insideTrigger(m, contact + Vec3{0, 0.5f, 0});
        // The rate keeps a base of 0.3 so slow wheels still throw mud: at half the top speed a
        // rear wheel gives 40 * 0.8 = 32 clods a second and a front one 11.2.
        if (inMud && speed > 0.8f) {
            // Clods flung up and back off the tread.
            for (int n = due(m_wheelCarry[k], (w.rear ? 40.0f : 14.0f) * (0.3f + pace), seconds); n > 0; --n) {
                ParticlePool::Spawn s;
                s.position = contact + behind * (radius * 0.6f) + Vec3{0, radius * 0.5f, 0} +
                             right * m_random.range(-0.2f, 0.2f);
                s.velocity = behind * (1.0f + speed * 0.45f + m_random.range(0.0f, 1.5f)) +
                             Vec3{0, m_random.range(2.0f, 4.2f), 0} + right * (w.side * m_random.range(0.0f, 1.2f));
                s.radius = m_random.range(0.06f, 0.13f);
                s.color = kMud;
                s.life = m_random.range(0.6f, 1.0f);
                s.gravity = 9.8f;
                s.drag = 0.2f;
                m_pool.emit(s);
            }
            // Mud replaces dust: both draw on the same carry, so a wheel must feed only one of
            // them in a frame.
            continue;
        }
        const float earth = earthAt(contact);
        // Bare earth of 0.25 needs a cover of at least 32 out of 127. Dropping the carry here
        // means a wheel starts from nothing when it next raises dust.
        if (earth < 0.25f || speed < 1.2f) {
            m_wheelCarry[k] = 0.0f;
            continue;
        }
        // Dust rolls off the tyre behind it and hangs in the air.
        const float rate = (w.rear ? 9.0f : 3.0f) * earth * pace;
        for (int n = due(m_wheelCarry[k], rate, seconds); n > 0; --n) {
            ParticlePool::Spawn s;
            s.position = contact + behind * (radius * 0.8f) + Vec3{0, 0.25f, 0} + right * m_random.range(-0.25f, 0.25f);
            s.velocity = behind * (0.6f + speed * 0.2f) +
                         Vec3{m_random.range(-0.4f, 0.4f), m_random.range(0.4f, 1.0f), m_random.range(-0.4f, 0.4f)};
            s.radius = 0.18f + 0.12f * pace;
            // Opacity follows the bareness: 0.45 on fully bare earth, about 0.28 at the threshold
            // of 0.25.
            s.color = {kDust.r, kDust.g, kDust.b, kDust.a * (0.5f + 0.5f * earth)};
            s.life = m_random.range(0.9f, 1.4f);
            s.gravity = 0.15f;
            s.drag = 1.4f;
            s.growth = 0.55f;
            m_pool.emit(s);
        }
    }
}

// Emits the whole burst at once, without a carry, so it must be called only on the frame the
// vehicle enters the water. For a chassis 4 m long at top speed the centre lies 1.4 m ahead in the
// direction of travel and the ring of drops has a radius of 2.2 m.
void VehicleEffects::splash(const Transform& body, const RaycastVehicle& v) {
    const VehicleDesign& design = v.design();
    const float pace = std::clamp(std::abs(v.forwardSpeed()) / std::max(design.topSpeed, 0.1f), 0.0f, 1.0f);
    const Vec3 forward = body.rotation() * Vec3::forward();
    // Ahead of the middle as fast as it goes in: the nose hits the water first.
    const Vec3 centre =
        body.position() + forward * (design.chassisSize.z * 0.35f * pace * (v.forwardSpeed() >= 0 ? 1.0f : -1.0f));
    const float reach = design.chassisSize.z * 0.55f;
    // Sheets of drops thrown out and up all round, and mist hanging over them.
    const int drops = 110 + static_cast<int>(60 * pace);
    for (int n = 0; n < drops; ++n) {
        const float a = m_random.range(0.0f, 2.0f * kPi);
        const float out = m_random.range(2.0f, 4.5f + 3.0f * pace);
        ParticlePool::Spawn s;
        s.position = centre + Vec3{std::cos(a) * reach, m_random.range(0.0f, 0.4f), std::sin(a) * reach};
        s.velocity = Vec3{std::cos(a) * out, m_random.range(4.0f, 7.0f + 2.5f * pace), std::sin(a) * out} +
                     forward * (v.forwardSpeed() * 0.3f);
        s.radius = m_random.range(0.18f, 0.34f);
        s.color = kSpray;
        s.life = m_random.range(0.9f, 1.5f);
        s.gravity = 9.8f;
        s.drag = 0.3f;
        m_pool.emit(s);
    }
    // The mist fills the square around the centre instead of its rim, and its count doesn't depend
    // on speed.
    for (int n = 0; n < 20; ++n) {
        ParticlePool::Spawn s;
        s.position =
            centre + Vec3{m_random.range(-reach, reach), m_random.range(0.3f, 1.2f), m_random.range(-reach, reach)};
        s.velocity = Vec3{m_random.range(-0.8f, 0.8f), m_random.range(0.5f, 1.5f), m_random.range(-0.8f, 0.8f)};
        s.radius = m_random.range(0.5f, 0.9f);
        s.color = kMist;
        s.life = m_random.range(1.4f, 2.2f);
        s.gravity = 0.3f;
        s.drag = 1.0f;
        s.growth = 1.0f;
        m_pool.emit(s);
    }
}

// The marks are handles into the scene being unloaded. Resetting the structure version forces a
// new scan even if the next scene's version equals the last one seen.
void VehicleEffects::sceneUnloading(Engine& /*engine*/) {
    m_pool.clear();
    m_vehicle = {};
    m_inWater = false;
    m_structure = ~std::uint64_t{0};
}

}  // namespace furrow
