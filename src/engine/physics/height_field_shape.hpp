#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <typeinfo>
#include <vector>

#include "engine/core/height_field.hpp"

namespace furrow {

// A static height field (y up) that hands on exactly the triangles Bullet's own would, cheaper.
// A vehicle's chassis parts ride above the ground, and Bullet builds every triangle under a part
// only to drop nearly all of them on their heights. Here a coarse grid of height ranges turns
// away a box that no block under it reaches, and a cell whose four corners all miss the box's
// heights is passed over without building its triangles.
//
// Rays are cast the same way: a ray within one cell, as a wheel's is, meets that cell's two
// triangles in Bullet's order through Bullet's own triangle test, without Bullet's per-ray setup.
class HeightFieldShape final : public btHeightfieldTerrainShape {
public:
    static constexpr int kBlock = 8;  // cells along each side of a block

    // `field` must outlive the shape; `scaling` is the shape's local scaling.
    HeightFieldShape(const HeightField& field, float minHeight, float maxHeight, const btVector3& scaling);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;
    void setMargin(btScalar margin) override;
    // A vehicle's chassis parts ask for the ground's bounds at its unchanging pose twice a step.
    void getAabb(const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax) const override;

    // What btCollisionWorld::rayTestSingle reports to `result` for the ray `from` to `to` (world
    // frame) against `object`, which carries this shape.
    void rayTest(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                 btCollisionWorld::RayResultCallback& result) const;
    // The shape of `shape` if it is one of ours, else null; cheaper than a dynamic_cast.
    [[nodiscard]] static const HeightFieldShape* of(const btCollisionShape& shape) {
        return shape.getShapeType() == TERRAIN_SHAPE_PROXYTYPE && typeid(shape) == typeid(HeightFieldShape)
                   ? static_cast<const HeightFieldShape*>(&shape)
                   : nullptr;
    }

    // The local height Bullet gives a vertex of stored height `h`.
    [[nodiscard]] btScalar localHeight(float h) const { return (h - m_localOrigin.y()) * m_localScaling.y(); }

    // Bullet's getVertex, inline.
    [[nodiscard]] btVector3 vertex(int x, int z) const {
        return btVector3(-m_width / btScalar(2.0) + static_cast<btScalar>(x), stored(x, z) - m_localOrigin.y(),
                         -m_length / btScalar(2.0) + static_cast<btScalar>(z)) *
               m_localScaling;
    }

private:
    [[nodiscard]] bool plainSplit() const {
        return !m_flipQuadEdges && !m_useDiamondSubdivision && !m_useZigzagSubdivision && !m_flipTriangleWinding;
    }
    void buildBlocks();
    // Bullet's quantizeWithClamp along one axis, inline: clamped to the local bounds, then
    // rounded half away from zero in double precision.
    [[nodiscard]] int gridIndex(btScalar v, int axis) const {
        btSetMax(v, m_localAabbMin[axis]);
        btSetMin(v, m_localAabbMax[axis]);
        return v < 0.0 ? static_cast<int>(v - 0.5) : static_cast<int>(v + 0.5);  // NOLINT(bugprone-incorrect-roundings)
    }
    [[nodiscard]] float stored(int x, int z) const {
        return m_field.heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(m_field.columns) +
                               static_cast<std::size_t>(x)];
    }
    [[nodiscard]] bool someBlockReaches(int x0, int x1, int z0, int z1, const Range& up) const;

    const HeightField& m_field;
    int m_blocksX = 0;
    int m_blocksZ = 0;
    std::vector<Range> m_blocks;  // row by row, in the vertices' local heights
    // The bounds at the last two poses asked for, told by their bits: the ground's own and the
    // one a compound body asks for in its frame.
    struct Bounds {
        btTransform pose;
        btVector3 min, max;
        bool valid = false;
    };
    mutable Bounds m_bounds[2];
    mutable int m_boundsNext = 0;
};

}  // namespace furrow
