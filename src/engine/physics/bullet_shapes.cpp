/*
 * Turns an object's collider descriptions into one Bullet shape, with the scale baked into sizes
 * and vertices. Each matching collider becomes a shape and a local transform; a lone one may be
 * used directly, and several are gathered in a compound. The ShapeSet owns the shapes together
 * with the mesh and height data they point into, so it must live as long as the collision object
 * using them. A collider whose named data is not found is left out with a warning printed once per
 * message.
 */
#include "engine/physics/bullet_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/height_field_shape.hpp"

namespace furrow {

namespace {

// Absolute values keep extents positive under a mirroring scale; only collider centres keep the
// sign.
Vec3 absScaled(Vec3 v, Vec3 s) { return {std::fabs(v.x * s.x), std::fabs(v.y * s.y), std::fabs(v.z * s.z)}; }
float maxAbs(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

void ShapeBuilder::warnOnce(const std::string& what) {
    if (m_warned.insert(what).second) std::cerr << "furrow: " << what << '\n';
}

std::unique_ptr<btCollisionShape> ShapeBuilder::makeShape(const ColliderData& c, Vec3 scale, bool movable,
                                                          ShapeSet& set, btTransform& local) {
    local.setIdentity();
    // The centre is scaled here because the shape's own scale does not move it.
    local.setOrigin(toBt(scaled(c.center, scale)));
    switch (c.shape) {
        case ColliderShape::Box: {
            // Box size is the full extent: size 2 under scale -3 gives a half extent of 3. The
            // minimum below keeps a flat box from having zero thickness.
            const Vec3 half = absScaled(c.size, scale) * 0.5f;
            return std::make_unique<btBoxShape>(
                btVector3(std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)));
        }
        case ColliderShape::Sphere:
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1,
            // 2, 1) becomes 1.
            return std::make_unique<btSphereShape>(std::max(std::fabs(c.size.x) * maxAbs(scale), 1e-3f));
        case ColliderShape::Capsule: {
            const float r = std::max(std::fabs(c.size.x) * std::max(std::fabs(scale.x), std::fabs(scale.z)), 1e-3f);
            const float h = std::fabs(c.size.y * scale.y);
            // Bullet wants the length between the cap centres, while the collider gives the whole
            // height. Height 2 with radius 0.5 leaves 1; a height below the diameter leaves 0,
            // which is a sphere.
            return std::make_unique<btCapsuleShape>(r, std::max(h - 2.0f * r, 0.0f));
        }
        case ColliderShape::Mesh: {
            const auto mesh = m_library.mesh(c.mesh);
            if (!mesh) {
                warnOnce("no collision mesh named \"" + c.mesh + "\"; that collider is left out");
                return nullptr;
            }
            if (movable) {
                // Bullet moves convex shapes only; a moving mesh collides as its hull.
                auto hull = std::make_unique<btConvexHullShape>();
                // The false puts off the bounds update, which would otherwise run for every point;
                // recalcLocalAabb does it once at the end.
                for (const Vec3& v : mesh->vertices) hull->addPoint(toBt(scaled(v, scale)), false);
                hull->recalcLocalAabb();
                return hull;
            }
            auto triangles = std::make_unique<btTriangleMesh>(true, false);
            // An incomplete triple at the end is ignored: 7 indices give two triangles. Adding to
            // i rather than subtracting from the size avoids unsigned wraparound on an empty list.
            for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
                triangles->addTriangle(toBt(scaled(mesh->vertices[mesh->indices[i]], scale)),
                                       toBt(scaled(mesh->vertices[mesh->indices[i + 1]], scale)),
                                       toBt(scaled(mesh->vertices[mesh->indices[i + 2]], scale)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            // The shape keeps a plain pointer to the triangles, so the set has to own them.
            set.meshes.push_back(std::move(triangles));
            return shape;
        }
        case ColliderShape::HeightField: {
            const auto field = m_library.heightField(c.mesh);
            if (!field) {
                warnOnce("no height field named \"" + c.mesh + "\"; that collider is left out");
                return nullptr;
            }
            if (movable) {
                warnOnce("height field \"" + c.mesh + "\" on a rigid body; only static terrain is supported");
                return nullptr;
            }
            const auto [lo, hi] = std::minmax_element(field->heights.begin(), field->heights.end());
            const float minH = *lo;
            // Gives a flat field some height range: all heights at 5 yield 5 to 5.001.
            const float maxH = std::max(*hi, *lo + 1e-3f);
            auto shape =
                std::make_unique<HeightFieldShape>(*field, minH, maxH,
                                                   btVector3(field->cellSize * std::fabs(scale.x), std::fabs(scale.y),
                                                             field->cellSize * std::fabs(scale.z)));
            // Bullet centres the grid on its bounds; ours starts at the object's origin.
            const Vec3 corner{0.5f * static_cast<float>(field->columns - 1) * field->cellSize, 0.5f * (minH + maxH),
                              0.5f * static_cast<float>(field->rows - 1) * field->cellSize};
            // With 5 columns and a cell size of 2, the grid spans 8 units and its centre lies 4
            // from the corner along x, before scaling.
            local.setOrigin(local.getOrigin() + toBt(scaled(corner, scale)));
            // Shares ownership of the field, because the shape reads its heights in place.
            set.fields.push_back(field);
            return shape;
        }
    }
    return nullptr;
}

// Colliders of the other trigger kind are skipped, so solid and trigger shapes of one object take
// two calls with separate sets. The set is expected fresh, as its offset is left untouched when a
// compound is made.
bool ShapeBuilder::build(const std::vector<ColliderData>& colliders, bool triggers, Vec3 scale, bool movable,
                         bool centred, ShapeSet& set) {
    std::vector<std::pair<btCollisionShape*, btTransform>> parts;
    for (const ColliderData& c : colliders) {
        if (c.isTrigger != triggers) continue;
        btTransform local;
        auto shape = makeShape(c, scale, movable, set, local);
        if (shape) parts.emplace_back(set.keep(std::move(shape)), local);
    }
    if (parts.empty()) return false;
    // A single box centred at (0, 1, 0) is used directly with that offset when centred is false,
    // but goes into a compound when it is true. At the origin it needs no compound either way.
    if (parts.size() == 1 && (!centred || parts.front().second.getOrigin().isZero())) {
        set.top = parts.front().first;
        set.offset = parts.front().second;
        return true;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (auto& [shape, local] : parts) compound->addChildShape(local, shape);
    set.top = set.keep(std::move(compound));
    return true;
}

}  // namespace furrow
