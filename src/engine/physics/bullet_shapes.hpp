#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/shape_library.hpp"
#include "platform/components.hpp"

namespace furrow {

inline Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

// The Bullet shapes of one collision object and the data they point into.
struct ShapeSet {
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::shared_ptr<const HeightField>> fields;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the top shape last
    btCollisionShape* top = nullptr;
    // Where the top shape sits in the object's frame; identity for a rigid body's shape.
    btTransform offset = btTransform::getIdentity();

    btCollisionShape* keep(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
};

// Turns colliders into Bullet shapes, looking up the meshes and height fields they name.
class ShapeBuilder {
public:
    [[nodiscard]] ShapeLibrary& library() { return m_library; }

    // Builds the shape of the colliders whose trigger flag is `triggers`; false when there is none.
    // `centred`: the shape must sit at the object's origin, as a rigid body's does; otherwise a
    // single collider off the origin is placed by the set's offset rather than wrapped in a
    // compound, which Bullet tests and casts rays against much faster.
    bool build(const std::vector<ColliderData>& colliders, bool triggers, Vec3 scale, bool movable, bool centred,
               ShapeSet& set);

private:
    std::unique_ptr<btCollisionShape> makeShape(const ColliderData& c, Vec3 scale, bool movable, ShapeSet& set,
                                                btTransform& local);
    void warnOnce(const std::string& what);

    ShapeLibrary m_library;
    std::set<std::string, std::less<>> m_warned;
};

}  // namespace furrow
