/*
 * Moves the vehicle in play and presses the menu buttons that lead to the next mission. Each frame
 * beginFrame measures the speed, then lets one source act: a zone set by touch, else input held by
 * setDrive, else the autopilot. The autopilot looks for a panel button to press, then drive gets a
 * bearing and distance from headingOf, whose target comes from goal, and writes the result to the
 * engine's input. Scene searches go through lookups, which keeps its answers until the world's
 * structure version changes.
 */
#include "app/vehicle_driver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/vehicle/vehicle_behaviour.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"

namespace furrow {

namespace {

constexpr float kZoneStop = 1.5f;  // metres from a zone's centre where the driver stands still
constexpr int kStuckFrames = 90;   // frames of pushing without moving before backing off
constexpr int kReverseFrames = 70;
constexpr int kPressCooldown = 45;  // frames between two presses of the demo

std::string quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q.append(1, '"').append(s).append(1, '"');
    return q;
}

// The tags are compared exactly as spelled here, and lookups collects its stops by the same two
// strings, so change them together.
bool isZone(const SceneObject& o) { return o.compareTag("Bus_Park") || o.compareTag("comleting"); }

bool hasTrigger(const SceneObject& o) {
    const Components* c = o.readComponents();
    if (c == nullptr) return false;
    return std::any_of(c->colliders.begin(), c->colliders.end(), [](const ColliderData& d) { return d.isTrigger; });
}

// World position of the first trigger collider's centre: its local offset is turned by the
// object's rotation, then added to the object's position. Later triggers on the same object are
// ignored.
Vec3 triggerCentre(const SceneObject& o) {
    const Components* c = o.readComponents();
    Vec3 centre;
    if (c != nullptr)
        for (const ColliderData& d : c->colliders)
            if (d.isTrigger) {
                centre = d.center;
                break;
            }
    const Transform t = o.transform();
    return t.position() + t.rotation() * centre;
}

// Returns an empty handle when the list is empty, which callers test for. On equal distances the
// earlier object wins. It is a template so that goal can pass part of a list as a span.
template <class Objects>
SceneObject nearestOf(const Objects& objects, Vec3 from) {
    SceneObject best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const SceneObject& o : objects) {
        const float d = distance(o.transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

// Adds the active objects tagged `tag` that carry a trigger.
void addTriggerZones(World& world, std::string_view tag, std::vector<SceneObject>& zones) {
    for (ObjectId id : world.tagged(tag))
        if (world.activeInHierarchy(id) && hasTrigger(world.handle(id))) zones.push_back(world.handle(id));
}

}  // namespace

const VehicleDriver::Lookups& VehicleDriver::lookups() {
    World& world = m_engine.world();
    if (m_lookups.version == world.structureVersion()) return m_lookups;
    // The lists are refilled in place: a frame that changes the scene allocates nothing for them.
    Lookups& l = m_lookups;
    // The stored version starts at all ones, so the first call is expected to search. Callers hold
    // a reference to this one object, so a later refill changes what they see.
    l.version = world.structureVersion();
    l.cars.clear();
    l.tractor = {};
    for (ObjectId id : world.objectsWithBehaviours()) {
        if (!world.activeInHierarchy(id)) continue;
        for (const auto& b : world.behaviours(id)) {
            if (dynamic_cast<CarController*>(b.get()) != nullptr)
                l.cars.push_back(id);
            else if (!l.tractor && dynamic_cast<TractorController*>(b.get()) != nullptr)
                l.tractor = world.handle(id);
        }
    }
    l.buttons.clear();
    for (ObjectId id : world.objects()) {
        const Components* c = world.readComponents(id);
        // Buttons that are not interactable are listed too; press checks that when it is about to
        // click.
        if (c != nullptr && c->button && world.activeInHierarchy(id)) l.buttons.push_back(id);
    }
    // The chain's first element still switched on is the next one to reach.
    l.gate = {};
    const Transform links = world.handle(world.find("CheckPoints")).transform();
    // With children 0 and 1 switched off and 2 and 3 on, the gate is child 2.
    for (int k = 0; k < links.childCount() && !l.gate; ++k)
        if (const SceneObject next = links.child(k).object(); next.activeInHierarchy()) l.gate = next;
    // A gate that is itself a zone is a place to stop; other gates are driven through.
    l.gateIsZone = isZone(l.gate);
    l.finishes.clear();
    addTriggerZones(world, "CubeFinish", l.finishes);
    l.stops.clear();
    addTriggerZones(world, "Bus_Park", l.stops);
    // Must be read between the two calls that fill the list. With two "Bus_Park" zones and one
    // "comleting" zone it is 2, and goal splits the list there.
    l.parks = l.stops.size();
    addTriggerZones(world, "comleting", l.stops);
    auto shown = [&](std::string_view name) { return world.handle(world.find(name)).valid(); };
    l.instructions = shown("InstructionPanel");
    l.levelComplete = shown("LevelCompletePanel");
    l.failed = shown("GameOverPanel") || shown("LevelFailPanel");
    l.mainMenu = shown("main");
    l.levelSelection = shown("levelsel");
    return l;
}

SceneObject VehicleDriver::drivenVehicle() {
    const Lookups& l = lookups();
    World& world = m_engine.world();
    // A car wins while its own controller drives it; otherwise the tractor is the one in play.
    for (ObjectId id : l.cars) {
        const Components* c = world.readComponents(id);
        // The enabled flag is read on every call, not kept in the lookups, so a switch between
        // tractor and car shows at once.
        if (c != nullptr && c->driveController && c->driveController->enabled) return world.handle(id);
    }
    return l.tractor;
}

// The zone and the saved pose belong to the scene that is going away. Held input and the autopilot
// setting carry over to the next one.
void VehicleDriver::sceneUnloading(Engine& /*engine*/) {
    m_zone = {};
    m_beforeTouch.reset();
    m_stuckFrames = m_reverseFrames = 0;
}

bool VehicleDriver::setDrive(float throttle, float steer, std::string& /*error*/) {
    // Direct driving ends a hold in a zone and forgets the saved pose, so leave fails until the
    // next touch.
    m_zone = {};
    m_beforeTouch.reset();
    // Two zeros release the controls instead of holding them at zero: an autopilot that is on
    // takes over again from the next frame. The engine's input is cleared here because beginFrame
    // no longer overwrites it when the autopilot is off.
    if (throttle == 0.0f && steer == 0.0f) {
        m_held.reset();
        m_engine.input().drive = DriveInput{};
    } else {
        m_held = DriveInput{std::clamp(throttle, -1.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f), 0.0f, false};
    }
    return true;
}

bool VehicleDriver::touch(std::string_view tag, std::string& error) {
    const SceneObject vehicle = drivenVehicle();
    if (!vehicle) {
        error = "a driven vehicle, found none in scene " + m_engine.currentScene();
        return false;
    }
    std::vector<SceneObject> zones;
    addTriggerZones(m_engine.world(), tag, zones);
    const SceneObject zone = nearestOf(zones, vehicle.transform().position());
    if (!zone) {
        error = "an active trigger tagged " + quoted(tag) + ", found none";
        return false;
    }
    // Only the first touch saves the pose. After touching one zone and then another, leave goes
    // back to where the vehicle stood before the first.
    if (!m_beforeTouch) m_beforeTouch = Pose{vehicle.transform().position(), vehicle.transform().rotation()};
    m_zone = zone;
    m_held.reset();
    m_engine.input().drive = DriveInput{};
    holdInZone(vehicle);
    return true;
}

// Works once per touch, since the pose is used up. It still works after beginFrame has dropped a
// zone that became inactive, because that leaves the pose alone.
bool VehicleDriver::leave(std::string& error) {
    const SceneObject vehicle = drivenVehicle();
    if (!vehicle || !m_beforeTouch) {
        error = "a vehicle placed by touch, found none";
        return false;
    }
    m_zone = {};
    vehicle.transform().setPosition(m_beforeTouch->position);
    vehicle.transform().setRotation(m_beforeTouch->rotation);
    if (Components* c = vehicle.components(); c && c->rigidBody) c->rigidBody->velocity = {};
    m_beforeTouch.reset();
    return true;
}

bool VehicleDriver::setAutopilot(bool on, std::string& /*error*/) {
    m_autopilot = on;
    m_held.reset();
    // The saved pose stays, so leave can still put the vehicle back after this.
    m_zone = {};
    if (!on) m_engine.input().drive = DriveInput{};
    return true;
}

bool VehicleDriver::rclick(std::string_view objectName, std::string& error) {
    World& world = m_engine.world();
    const SceneObject target = world.handle(world.find(objectName));
    const SceneObject camera = m_engine.mainCamera();
    if (!target || !camera) {
        error = !target ? "an active object named " + quoted(objectName) + ", found none"
                        : std::string("a main camera, found none");
        return false;
    }
    // Where the object's centre appears on the screen, through the same camera as a pick ray.
    const Transform cam = camera.transform();
    // The conjugate undoes the camera's rotation, giving the target in camera space with z
    // pointing forward.
    const Vec3 local = cam.rotation().conjugate() * (target.transform().position() - cam.position());
    // Also keeps the divisions by z below away from zero.
    if (local.z <= 0.01f) {
        error = quoted(objectName) + " in front of the camera, found it behind";
        return false;
    }
    const Vec2 view = m_engine.viewport();
    const float t = std::tan(camera.readComponents()->camera->fieldOfView * kDegToRad * 0.5f);
    const float ndcX = local.x / (local.z * t * (view.x / view.y));
    const float ndcY = local.y / (local.z * t);
    // Maps -1..1 to pixels, with y flipped because the pointer counts down from the top. In a 1600
    // by 900 view, a target straight ahead gives (800, 450).
    m_engine.input().pointer = {(ndcX + 1.0f) * 0.5f * view.x, (1.0f - ndcY) * 0.5f * view.y};
    m_engine.input().mouseDown[1] = true;
    return true;
}

void VehicleDriver::holdInZone(SceneObject vehicle) {
    const Vec3 centre = triggerCentre(m_zone);
    const Transform t = vehicle.transform();
    const Vec3 at{centre.x, m_zone.transform().position().y + 1.2f, centre.z};
    // Small movements are left to physics: 0.2 m off stays, 0.4 m off is put back, rotation
    // included. Velocities are cleared on every call either way.
    if (distance(t.position(), at) > 0.3f) {
        t.setPosition(at);
        t.setRotation(m_zone.transform().rotation());
    }
    if (Components* c = vehicle.components(); c && c->rigidBody) {
        c->rigidBody->velocity = {};
        c->rigidBody->angularVelocity = {};
    }
}

void VehicleDriver::beginFrame(Engine& engine, double realSeconds) {
    const SceneObject vehicle = drivenVehicle();
    if (vehicle) {
        const Vec3 p = vehicle.transform().position();
        // Speed is per second of game time. At time scale 0.5, moving 0.1 m in a real 0.02 s
        // counts as 10 m/s; a stopped clock gives 0 instead of a division by zero.
        const double dt = realSeconds * static_cast<double>(engine.timeScale());
        m_speed = dt > 0 ? static_cast<float>(length(p - m_lastPosition) / dt) : 0.0f;
        m_lastPosition = p;
    }
    if (m_zone) {
        if (m_zone.activeInHierarchy() && vehicle)
            holdInZone(vehicle);
        else
            m_zone = {};
        // Returns even when the zone has just been dropped, so held input or the autopilot resumes
        // one frame later.
        return;
    }
    if (m_held) {
        engine.input().drive = *m_held;
        return;
    }
    if (!m_autopilot) return;
    if (m_pressCooldown > 0) --m_pressCooldown;
    pressPanels();
    if (vehicle) drive(vehicle, m_lastPosition);
}

// An empty arg accepts any binding of the handler; otherwise the binding's own argument must be
// equal. Returns true only when a click was queued.
bool VehicleDriver::press(std::string_view handler, const HandlerArg& arg) {
    // During the cooldown every press is refused, so the fallbacks in pressPanels cannot click a
    // second button right after the first.
    if (m_pressCooldown > 0) return false;
    World& world = m_engine.world();
    for (ObjectId id : lookups().buttons) {
        const Components* c = world.readComponents(id);
        if (c == nullptr || !c->button || !c->button->interactable) continue;
        for (const Binding& b : c->button->onClick) {
            if (b.handler != handler || !b.target.activeInHierarchy()) continue;
            if (!std::holds_alternative<std::monostate>(arg) && !(b.arg == arg)) continue;
            m_engine.queueClick(world.handle(id));
            m_pressCooldown = kPressCooldown;
            return true;
        }
    }
    return false;
}

void VehicleDriver::pressPanels() {
    const Lookups& l = lookups();
    // Closed for any autopilot run; the panels below are handled only in the demo.
    if (l.instructions) {
        press("InstExit");
        return;
    }
    if (!m_demo) return;
    if (l.levelComplete) {
        if (!press("Next")) press("Home");
    } else if (l.failed) {
        press("Reload");
    } else if (l.mainMenu) {
        press("ActiveLevelFromMain");
    } else if (l.levelSelection) {
        // The highest open mission, on whichever page it sits.
        const int open = m_engine.prefs().getInt(keys::MissionCheck);
        if (!press("setlevel", open)) {
            if (!press("Back2")) press("next2");
        }
    }
}

std::optional<Vec3> VehicleDriver::goal(SceneObject vehicle, Vec3 from, bool& stopThere) {
    const Lookups& l = lookups();
    stopThere = false;
    // A vehicle with a drive controller heads only for the finishes and never stops there; gates
    // and parking zones are for the others.
    if (const Components* c = vehicle.readComponents(); c && c->driveController) {
        const SceneObject finish = nearestOf(l.finishes, from);
        if (finish) return triggerCentre(finish);
        return std::nullopt;
    }
    if (l.gate) {
        stopThere = l.gateIsZone;
        return triggerCentre(l.gate);
    }
    // The nearest parking zone, else the nearest completion zone.
    const std::span<const SceneObject> stops(l.stops);
    SceneObject zone = nearestOf(stops.first(l.parks), from);
    if (!zone) zone = nearestOf(stops.subspan(l.parks), from);
    if (!zone) return std::nullopt;
    stopThere = true;
    return triggerCentre(zone);
}

std::optional<VehicleDriver::Heading> VehicleDriver::heading() {
    const SceneObject vehicle = drivenVehicle();
    if (!vehicle) return std::nullopt;
    return headingOf(vehicle, vehicle.transform().position());
}

std::optional<VehicleDriver::Heading> VehicleDriver::headingOf(SceneObject vehicle, Vec3 at) {
    Heading h;
    const std::optional<Vec3> target = goal(vehicle, at, h.stopThere);
    if (!target) return std::nullopt;
    const Vec3 local = vehicle.transform().rotation().conjugate() * (*target - at);
    // Height is ignored. A target 3 m right and 4 m ahead is 5 m away at a bearing of about 0.64;
    // straight ahead is 0.
    h.distance = std::sqrt(local.x * local.x + local.z * local.z);
    h.bearing = std::atan2(local.x, local.z);
    return h;
}

void VehicleDriver::drive(SceneObject vehicle, Vec3 at) {
    DriveInput in;
    const std::optional<Heading> heading = headingOf(vehicle, at);
    const Components* c = vehicle.readComponents();
    if (!heading || (c->rigidBody && c->rigidBody->kinematic)) {
        in.brake = 1.0f;
        m_engine.input().drive = in;
        return;
    }
    const float dist = heading->distance;
    const float angle = heading->bearing;
    const bool stopThere = heading->stopThere;
    if (m_reverseFrames > 0) {
        --m_reverseFrames;
        in.throttle = -0.8f;
        // Steers away from the target because, in reverse, that swings the nose towards it.
        in.steer = angle > 0 ? -1.0f : 1.0f;
        m_engine.input().drive = in;
        return;
    }
    // Reaches full lock at about 0.45 radians; a bearing of 0.2 steers 0.44.
    in.steer = std::clamp(angle * 2.2f, -1.0f, 1.0f);
    const float turn = std::abs(angle);
    in.throttle = turn > 1.2f ? 0.35f : (turn > 0.6f ? 0.6f : 1.0f);
    // At 10 m the wanted speed is 6: at 5 m/s it applies half throttle, at 6.5 it coasts, at 7.5
    // it brakes.
    if (stopThere) {
        if (dist < kZoneStop) {
            in = DriveInput{0, 0, 1, false};
        } else if (dist < 14.0f) {
            // Roll in gently: at most about a metre per second per metre left.
            const float wanted = std::max(1.0f, dist * 0.6f);
            in.throttle = m_speed < wanted ? 0.5f : 0.0f;
            in.brake = m_speed > wanted + 1.0f ? 0.6f : 0.0f;
        }
    }
    // Coasting or braking in a zone keeps the throttle at 0, so standing still there does not
    // count as stuck.
    if (in.throttle > 0.3f && m_speed < 0.3f) {
        // The count must be unbroken: the 91st such frame starts the reversing, which takes effect
        // from the next frame.
        if (++m_stuckFrames > kStuckFrames) {
            m_stuckFrames = 0;
            m_reverseFrames = kReverseFrames;
        }
    } else {
        m_stuckFrames = 0;
    }
    m_engine.input().drive = in;
}

}  // namespace furrow
