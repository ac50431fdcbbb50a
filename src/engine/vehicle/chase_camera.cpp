#include "engine/vehicle/chase_camera.hpp"

#include <cmath>

#include "engine/core/world.hpp"

namespace furrow {

namespace {
// Kept between the camera and whatever blocks its view, so that the near plane stays clear of it.
constexpr float kSightMargin = 0.3f;
// The chase camera probes the ground from just above itself: the top of a tall prop under it
// must not lift it, as the sight ray already keeps props out of its way.
constexpr float kGroundProbeFrom = 2.0f;

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

Vec3 aboveGround(Vec3 p, const GroundProbe& ground, float clearance) {
    if (!ground) return p;
    if (const auto g = ground(p); g && p.y < *g + clearance) p.y = *g + clearance;
    return p;
}

Quat lookFrom(Vec3 from, Vec3 at, Quat otherwise) {
    const Vec3 d = at - from;
    return dot(d, d) > 1e-8f ? Quat::lookRotation(d) : otherwise;
}

// Radians about the vertical, from +z towards +x.
float yawOf(Vec3 v) { return std::atan2(v.x, v.z); }
Vec3 alongYaw(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }

// The target's heading along the ground; none for a target pointing straight up or down.
std::optional<Vec3> heading(const Pose& target) {
    const Vec3 f = flat(target.rotation * Vec3::forward());
    if (dot(f, f) < 1e-6f) return std::nullopt;
    return normalize(f);
}

Vec3 lookPoint(const Pose& target, const ChaseCameraSettings& s) {
    return target.position + Vec3::up() * s.lookHeight + heading(target).value_or(Vec3{}) * s.lookAhead;
}

// Above the ground and in front of whatever stands between the point looked at and the camera.
Vec3 keepClear(Vec3 p, Vec3 look, const GroundProbe& ground, const SightProbe& sight, float clearance) {
    p = aboveGround(p, ground, clearance);
    if (const auto blocked = sight ? sight(look, p) : std::nullopt)
        p = aboveGround(look + normalize(p - look) * std::max(*blocked - kSightMargin, 0.0f), ground, clearance);
    return p;
}

bool ridesOnABody(const SceneObject& o) {
    for (Transform t = o.transform(); t; t = t.parent()) {
        const Components* c = t.object().readComponents();
        if (c && c->rigidBody) return true;
    }
    return false;
}

// The first fixed geometry along a ray, looking through bodies and what rides on them.
std::optional<float> fixedHit(PhysicsBackend& physics, World& world, Vec3 from, Vec3 dir, float reach) {
    // Past a body by at least this much, so that a ray starting inside one gets out of it.
    constexpr float kStepPast = 0.25f;
    constexpr int kBodiesLookedThrough = 8;
    float travelled = 0.0f;
    for (int i = 0; i <= kBodiesLookedThrough && travelled < reach; ++i) {
        const auto hit = physics.raycast(world, from + dir * travelled, dir, reach - travelled);
        if (!hit) return std::nullopt;
        if (!ridesOnABody(hit->object)) return travelled + hit->distance;
        travelled += hit->distance + kStepPast;
    }
    return std::nullopt;
}
}  // namespace

Vec3 chasePlace(const Pose& target, const ChaseCameraSettings& s, Vec3 fallbackBack) {
    Vec3 back = -heading(target).value_or(Vec3{});
    // A target pointing straight up or down has no heading; keep the side the camera is on.
    if (dot(back, back) < 1e-6f) back = flat(fallbackBack);
    if (dot(back, back) < 1e-6f) back = -Vec3::forward();
    return target.position + normalize(back) * s.distance + Vec3::up() * s.height;
}

Pose chaseCameraStep(const Pose& camera, const Pose& target, const ChaseCameraSettings& s, float dt,
                     const GroundProbe& ground, const SightProbe& sight) {
    const float blend = dt > 0.0f ? 1.0f - std::exp(-s.follow * dt) : 0.0f;
    const Vec3 offset = camera.position - target.position;
    const Vec3 wanted = chasePlace(target, s, offset) - target.position;
    const float along = length(flat(offset));
    const float fromYaw = along > 1e-4f ? yawOf(offset) : yawOf(wanted);
    const float yaw = fromYaw + std::remainder(yawOf(wanted) - fromYaw, 2.0f * kPi) * blend;
    const float reach = along + (s.distance - along) * blend;
    const float rise = offset.y + (s.height - offset.y) * blend;
    const Vec3 look = lookPoint(target, s);
    const Vec3 p =
        keepClear(target.position + alongYaw(yaw) * reach + Vec3::up() * rise, look, ground, sight, s.clearance);
    return {p, lookFrom(p, look, camera.rotation)};
}

Pose orbitCameraPose(const Pose& target, float distance, float height, float angle, const GroundProbe& ground,
                     float clearance) {
    const Vec3 back = Quat::axisAngle(Vec3::up(), angle) * -Vec3::forward();
    const Vec3 p = aboveGround(target.position + back * distance + Vec3::up() * height, ground, clearance);
    return {p, lookFrom(p, target.position, Quat{})};
}

GroundProbe physicsGround(PhysicsBackend& physics, World& world, float from) {
    return [&physics, &world, from](Vec3 p) -> std::optional<float> {
        const auto hit = fixedHit(physics, world, p + Vec3::up() * from, -Vec3::up(), from * 2.0f);
        if (!hit) return std::nullopt;
        return p.y + from - *hit;
    };
}

SightProbe physicsSight(PhysicsBackend& physics, World& world) {
    return [&physics, &world](Vec3 a, Vec3 b) -> std::optional<float> {
        const float reach = distance(a, b);
        if (reach < 1e-4f) return std::nullopt;
        return fixedHit(physics, world, a, (b - a) / reach, reach);
    };
}

ChaseCamera::ChaseCamera(PhysicsBackend& physics, World& world, SceneObject target, ChaseCameraSettings settings)
    : m_ground(physicsGround(physics, world, kGroundProbeFrom)),
      m_sight(physicsSight(physics, world)),
      m_target(target),
      m_settings(settings) {}

SceneObject ChaseCamera::currentTarget() const {
    if (const ChaseCameraTarget chase(object()); chase) return chase.target();
    if (const OrbitCamera orbit(object()); orbit) return orbit.target().object();
    return m_target;
}

void ChaseCamera::refreshSettings(SceneObject target) {
    const Components* c = target.readComponents();
    if (c && c->chaseCameraConfig) {
        m_settings.distance = c->chaseCameraConfig->distance;
        m_settings.height = c->chaseCameraConfig->height;
    }
}

void ChaseCamera::start() {
    const SceneObject followed = currentTarget();
    if (!followed) return;
    refreshSettings(followed);
    const Transform t = followed.transform();
    const Pose target{t.position(), t.rotation()};
    const Vec3 look = lookPoint(target, m_settings);
    const Vec3 p =
        keepClear(chasePlace(target, m_settings, -t.forward()), look, m_ground, m_sight, m_settings.clearance);
    transform().setPosition(p);
    transform().setRotation(lookFrom(p, look, Quat{}));
    m_followed = followed;
    m_followedAt = target.position;
}

void ChaseCamera::lateUpdate() {
    // Following is for the picture: its rays are a good part of a headless frame.
    if (!app().drawn()) return;
    const SceneObject followed = currentTarget();
    if (!followed) return;
    refreshSettings(followed);
    const Transform t = followed.transform();
    Vec3 p = transform().position();
    if (followed == m_followed) p = p + (t.position() - m_followedAt);
    m_followed = followed;
    m_followedAt = t.position();
    const Pose next = chaseCameraStep({p, transform().rotation()}, {t.position(), t.rotation()}, m_settings,
                                      app().deltaTime(), m_ground, m_sight);
    transform().setPosition(next.position);
    transform().setRotation(next.rotation);
}

OrbitCameraFollow::OrbitCameraFollow(PhysicsBackend& physics, World& world, float degreesPerSecond)
    : m_ground(physicsGround(physics, world)), m_rate(degreesPerSecond) {}

void OrbitCameraFollow::lateUpdate() {
    const Components* c = object().readComponents();
    if (c == nullptr || !c->orbitCamera || !c->orbitCamera->target) return;
    const OrbitCameraData& orbit = *c->orbitCamera;
    m_angle = std::fmod(m_angle + m_rate * app().deltaTime(), 360.0f);
    const Transform t = orbit.target;
    const Pose p = orbitCameraPose({t.position(), t.rotation()}, orbit.distance, orbit.height, m_angle, m_ground);
    transform().setPosition(p.position);
    transform().setRotation(p.rotation);
}

}  // namespace furrow
