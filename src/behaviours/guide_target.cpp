/*
 * Picks the place to lead the player to: the first active child of the checkpoint chain, or else
 * the nearest active object carrying one of three tags. Both entry points keep this order. The
 * memo caches just the chain search; the fallback is measured again on each call, because it
 * depends on `from`.
 */
#include "behaviours/guide_target.hpp"

#include <cmath>
#include <limits>

namespace furrow {

namespace {

ObjectId litGate(SceneGraph& scene) {
    const Transform chain = SceneObject(&scene, scene.find("CheckPoints")).transform();
    for (int k = 0; k < chain.childCount(); ++k)
        if (const SceneObject next = chain.child(k).object(); next.activeInHierarchy()) return next.id();
    return {};
}

SceneObject nearestPlace(SceneGraph& scene, Vec3 from) {
    SceneObject nearest;
    float best = std::numeric_limits<float>::max();
    for (const char* tag : {"Bus_Park", "comleting", "CubeFinish"})
        for (const ObjectId id : scene.tagged(tag)) {
            const SceneObject place(&scene, id);
            if (!place.activeInHierarchy()) continue;
            const float d = groundDistance(from, place.transform().position());
            if (d < best) {
                best = d;
                nearest = place;
            }
        }
    return nearest;
}

}  // namespace

SceneObject guideTarget(SceneGraph& scene, Vec3 from) {
    const SceneObject lit(&scene, litGate(scene));
    return lit ? lit : nearestPlace(scene, from);
}

SceneObject GuideTargetMemo::target(SceneGraph& scene, Vec3 from) {
    // A different scene or a new structure version voids the stored id. An empty id is stored too,
    // so a used-up chain is not searched again each frame.
    if (m_scene != &scene || m_version != scene.structureVersion()) {
        m_scene = &scene;
        m_version = scene.structureVersion();
        m_lit = litGate(scene);
    }
    const SceneObject lit(&scene, m_lit);
    return lit ? lit : nearestPlace(scene, from);
}

float groundDistance(Vec3 from, Vec3 to) { return std::hypot(to.x - from.x, to.z - from.z); }

}  // namespace furrow
