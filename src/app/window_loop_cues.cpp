/*
 * Turns changes in the game into cues, each passed once to the sink and some with a sound of their
 * own. MissionCues::endFrame compares the current frame with state kept from earlier ones, so a
 * condition that lasts is cued only when it starts. A change of vehicle is handled before knocks
 * and water are watched, because it resets their history; unloading a scene resets it too.
 */
#include "app/window_loop_cues.hpp"

#include <algorithm>
#include <cmath>

#include "app/window_loop.hpp"
#include "engine/vehicle/raycast_vehicle.hpp"

namespace furrow {

namespace {
constexpr std::string_view kChime = "checkpoint";
// The failure panels of the two campaigns, as their controllers name them.
constexpr std::string_view kFailPanels[] = {"GameOverPanel", "LevelFailPanel"};

bool insideBox(Vec3 p, const ColliderData& box) {
    // Expects the point in the object's own space. The size is the full extent, hence the halves,
    // and a point exactly on a face is inside.
    const Vec3 d = p - box.center;
    return std::fabs(d.x) <= box.size.x / 2 && std::fabs(d.y) <= box.size.y / 2 && std::fabs(d.z) <= box.size.z / 2;
}
}  // namespace

bool insideTrigger(SceneObject object, Vec3 point) {
    const Components* c = object.readComponents();
    if (c == nullptr || !object.activeInHierarchy()) return false;
    const Transform t = object.transform();
    // The conjugate undoes the object's rotation. For an unrotated object at x = 10, a point at x
    // = 12 becomes local x = 2, just inside a centred box 4 wide.
    const Vec3 local = t.rotation().conjugate() * (point - t.position());
    for (const ColliderData& box : c->colliders)
        if (box.isTrigger && box.shape == ColliderShape::Box && insideBox(local, box)) return true;
    return false;
}

bool chassisInWater(SceneObject vehicle, const RaycastVehicle& v, const std::vector<SceneObject>& water) {
    const Transform body = vehicle.transform();
    const VehicleDesign& design = v.design();
    const Vec3 half = design.chassisSize / 2;
    // Only the four bottom corners are tested, and one of them in water is enough.
    for (const float x : {-half.x, half.x})
        for (const float z : {-half.z, half.z}) {
            const Vec3 corner = body.position() + body.rotation() * (design.chassisCenter + Vec3{x, -half.y, z});
            for (const SceneObject& w : water)
                if (insideTrigger(w, corner)) return true;
        }
    return false;
}

RumbleFeel rumbleFeel(Cue cue) {
    switch (cue) {
        case Cue::Checkpoint:
            return {0.25f, 120};
        case Cue::Hitch:
            return {0.4f, 220};
        case Cue::Collision:
            return {0.45f, 160};
        case Cue::Failure:
            return {0.55f, 350};
        case Cue::Splash:
            return {0.35f, 250};
    }
    return {0.0f, 0};
}

void MissionCues::cue(Cue cue, float strength) {
    switch (cue) {
        case Cue::Hitch:
            m_audio.play({"hitch"}, 0.9f);
            break;
        // Even the weakest knock is heard: strength 0 plays at 0.3, 0.5 at 0.65 and 1 at full
        // volume.
        case Cue::Collision:
            m_audio.play({"thud"}, 0.3f + 0.7f * strength);
            break;
        case Cue::Splash:
            m_audio.play({"splash"}, 0.5f + 0.5f * strength);
            break;
        // No sound is added here. A checkpoint is noticed by its chime, which has already been
        // played.
        case Cue::Checkpoint:
        case Cue::Failure:
            break;
    }
    m_sink(cue);
}

void MissionCues::endFrame(Engine& engine) {
    // Checkpoints are found by counting plays of the chime. Several in one frame give one cue, and
    // a count that has dropped is only recorded.
    if (const std::uint32_t chimes = m_audio.plays(kChime); chimes != m_chimes) {
        if (chimes > m_chimes) cue(Cue::Checkpoint);
        m_chimes = chimes;
    }
    findMarks(engine.world());
    const SceneObject vehicle = m_driver.drivenVehicle();
    if (vehicle.id() != m_vehicle.id()) {
        // Another vehicle taking over in the same scene is the hitched rig.
        m_towing = m_vehicle.valid() && vehicle.valid();
        // A scene's first vehicle gives no cue, because unloading cleared m_vehicle and the old
        // handle is not valid.
        if (m_towing) cue(Cue::Hitch);
        m_vehicle = vehicle;
        // Zero means there is no earlier sample, so the new vehicle's speed is not compared with
        // the old one's.
        m_steps = 0;
        m_knocking = false;
        m_inWater = false;
    }
    if (const RaycastVehicle* v = raycastVehicleOf(engine.world(), vehicle); v != nullptr && v->inSimulation()) {
        watchKnocks(engine, *v);
        watchWater(vehicle, *v);
    }
    watchFailure();
}

void MissionCues::findMarks(World& world) {
    // The walk over all objects is repeated only when the world's structure has changed.
    if (world.structureVersion() == m_structure) return;
    m_structure = world.structureVersion();
    m_failPanels.clear();
    m_water.clear();
    for (const ObjectId id : world.objects()) {
        for (const std::string_view name : kFailPanels)
            if (world.name(id) == name) m_failPanels.push_back(world.handle(id));
        if (world.tag(id) == "Water") m_water.push_back(world.handle(id));
    }
}

void MissionCues::watchKnocks(Engine& engine, const RaycastVehicle& v) {
    // A vehicle the mission has frozen stops dead without hitting anything.
    if (const Components* c = m_vehicle.readComponents(); c == nullptr || !c->rigidBody || c->rigidBody->kinematic) {
        // Dropping the sample means the first frame after a release only records, without judging
        // a knock.
        m_steps = 0;
        return;
    }
    const float speed = std::abs(v.forwardSpeed());
    const Vec3 at = m_vehicle.transform().position();
    const std::uint64_t steps = engine.physicsSteps();
    // Some frames run no physics step; skipping them also avoids dividing by zero seconds.
    if (m_steps != 0 && steps > m_steps) {
        const float seconds = static_cast<float>(steps - m_steps) * Engine::kFixedStep;
        // A vehicle put down somewhere else has hit nothing on the way.
        const bool moved = distance(at, m_position) > std::max(m_speed, speed) * seconds + 1.0f;
        // One knock may take a few frames to stop the vehicle: it sounds once, at its start.
        const float lost = m_speed - speed;
        // Speed lost per second: falling from 10 to 4 in 0.05 s is 120. Speeding up gives a
        // negative value and cannot count as a knock.
        const bool knocking = !moved && lost / seconds > kKnock;
        if (knocking && !m_knocking) cue(Cue::Collision, std::min(lost / kHardKnock, 1.0f));
        m_knocking = knocking;
    }
    m_speed = speed;
    m_position = at;
    m_steps = steps;
}

void MissionCues::watchWater(SceneObject vehicle, const RaycastVehicle& v) {
    const bool inWater = chassisInWater(vehicle, v, m_water);
    // Louder the faster the vehicle enters, up to its top speed. Staying in is silent, and coming
    // out and going back in splashes again.
    if (inWater && !m_inWater)
        cue(Cue::Splash, std::min(std::abs(v.forwardSpeed()) / std::max(v.design().topSpeed, 0.1f), 1.0f));
    m_inWater = inWater;
}

void MissionCues::watchFailure() {
    bool failed = false;
    for (const SceneObject& panel : m_failPanels) failed = failed || panel.activeInHierarchy();
    // Cued when the first panel comes up, and again only after all of them have gone.
    if (failed && !m_failed) cue(Cue::Failure);
    m_failed = failed;
}

// m_chimes is kept, since it follows a count held by the audio system and not by the scene.
void MissionCues::sceneUnloading(Engine& /*engine*/) {
    m_vehicle = {};
    m_towing = false;
    m_steps = 0;
    m_knocking = false;
    m_inWater = false;
    m_failed = false;
}

}  // namespace furrow
