/*
 * Scans in list order, so the earliest active entry wins; with none active the result is an empty
 * object.
 */
#include "behaviours/first_active.hpp"

namespace furrow {

SceneObject firstActive(const std::vector<SceneObject>& objects) {
    for (const SceneObject& o : objects)
        if (o.activeInHierarchy()) return o;
    return {};
}

}  // namespace furrow
