#include "engine/vehicle/chase_camera.hpp"

#include <cmath>

#include "engine/core/world.hpp"

namespace furrow {

namespace {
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
}  // namespace

Vec3 chasePlace(const Pose& target, const ChaseCameraSettings& s, Vec3 fallbackBack) {
    Vec3 back = -flat(target.rotation * Vec3::forward());
    // A target pointing straight up or down has no heading; keep the side the camera is on.
    if (dot(back, back) < 1e-6f) back = flat(fallbackBack);
    if (dot(back, back) < 1e-6f) back = -Vec3::forward();
    return target.position + normalize(back) * s.distance + Vec3::up() * s.height;
}

Pose chaseCameraStep(const Pose& camera, const Pose& target, const ChaseCameraSettings& s, float dt,
                     const GroundProbe& ground) {
    const Vec3 place = chasePlace(target, s, camera.position - target.position);
    const float blend = dt > 0.0f ? 1.0f - std::exp(-s.follow * dt) : 0.0f;
    const Vec3 p = aboveGround(camera.position + (place - camera.position) * blend, ground, s.clearance);
    return {p, lookFrom(p, target.position + Vec3::up() * s.lookHeight, camera.rotation)};
}

Pose orbitCameraPose(const Pose& target, float distance, float height, float angle, const GroundProbe& ground,
                     float clearance) {
    const Vec3 back = Quat::axisAngle(Vec3::up(), angle) * -Vec3::forward();
    const Vec3 p = aboveGround(target.position + back * distance + Vec3::up() * height, ground, clearance);
    return {p, lookFrom(p, target.position, Quat{})};
}

GroundProbe physicsGround(PhysicsBackend& physics, World& world, float from) {
    return [&physics, &world, from](Vec3 p) -> std::optional<float> {
        const auto hit = physics.raycast(world, p + Vec3::up() * from, -Vec3::up(), from * 2.0f);
        if (!hit) return std::nullopt;
        return hit->point.y;
    };
}

ChaseCamera::ChaseCamera(PhysicsBackend& physics, World& world, SceneObject target, ChaseCameraSettings settings)
    : m_ground(physicsGround(physics, world)), m_target(target), m_settings(settings) {}

SceneObject ChaseCamera::currentTarget() const {
    const ChaseCameraTarget data(object());
    return data ? data.target() : m_target;
}

void ChaseCamera::refreshSettings(SceneObject target) {
    const Components* c = target.components();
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
    const Vec3 p = aboveGround(chasePlace(target, m_settings, -t.forward()), m_ground, m_settings.clearance);
    transform().setPosition(p);
    transform().setRotation(lookFrom(p, target.position + Vec3::up() * m_settings.lookHeight, Quat{}));
}

void ChaseCamera::lateUpdate() {
    const SceneObject followed = currentTarget();
    if (!followed) return;
    refreshSettings(followed);
    const Transform t = followed.transform();
    const Pose next = chaseCameraStep({transform().position(), transform().rotation()}, {t.position(), t.rotation()},
                                      m_settings, app().deltaTime(), m_ground);
    transform().setPosition(next.position);
    transform().setRotation(next.rotation);
}

OrbitCameraFollow::OrbitCameraFollow(PhysicsBackend& physics, World& world, float degreesPerSecond)
    : m_ground(physicsGround(physics, world)), m_rate(degreesPerSecond) {}

void OrbitCameraFollow::lateUpdate() {
    const Components* c = object().components();
    if (c == nullptr || !c->orbitCamera || !c->orbitCamera->target) return;
    const OrbitCameraData& orbit = *c->orbitCamera;
    m_angle = std::fmod(m_angle + m_rate * app().deltaTime(), 360.0f);
    const Transform t = orbit.target;
    const Pose p = orbitCameraPose({t.position(), t.rotation()}, orbit.distance, orbit.height, m_angle, m_ground);
    transform().setPosition(p.position);
    transform().setRotation(p.rotation);
}

}  // namespace furrow
