#include "behaviours/face_camera.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

void FaceCamera::lateUpdate() {
    if (!app().drawn()) return;
    const SceneObject camera = app().mainCamera();
    const Transform parent = transform().parent();
    if (!camera || !parent) return;
    const Vec3 toCamera = camera.transform().position() - transform().position();
    const float near = nearDistance > 0.0f ? length(toCamera) / nearDistance : 1.0f;
    transform().setLocalScale(Vec3{1, 1, 1} * std::clamp(near, leastScale, 1.0f));
    // The way to the camera in the parent's axes, and its angle above the parent's plane.
    const Vec3 v = normalize(parent.rotation().conjugate() * toCamera);
    const float above = std::asin(std::clamp(v.y, -1.0f, 1.0f)) * kRadToDeg;
    const Vec3 across = normalize(Vec3{v.x, 0, v.z});
    if (above >= leastAngle || dot(across, across) < 0.5f) {
        transform().setLocalRotation(Quat::identity());
        return;
    }
    // Turning about this axis lifts the top towards the camera.
    transform().setLocalRotation(Quat::axisAngle(cross(Vec3::up(), across), std::min(leastAngle - above, mostTilt)));
}

}  // namespace furrow
