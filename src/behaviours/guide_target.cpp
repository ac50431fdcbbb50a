#include "behaviours/guide_target.hpp"

#include <cmath>
#include <limits>

namespace furrow {

SceneObject guideTarget(SceneGraph& scene, Vec3 from) {
    const Transform chain = SceneObject(&scene, scene.find("CheckPoints")).transform();
    for (int k = 0; k < chain.childCount(); ++k)
        if (const SceneObject next = chain.child(k).object(); next.activeInHierarchy()) return next;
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

float groundDistance(Vec3 from, Vec3 to) { return std::hypot(to.x - from.x, to.z - from.z); }

}  // namespace furrow
