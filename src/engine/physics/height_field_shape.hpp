#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

#include "engine/core/height_field.hpp"

namespace furrow {

// A static height field (y up) that hands on exactly the triangles Bullet's own would, cheaper.
// A vehicle's chassis parts ride above the ground, and Bullet builds every triangle under a part
// only to drop nearly all of them on their heights. Here a coarse grid of height ranges turns
// away a box that no block under it reaches, and a cell whose four corners all miss the box's
// heights is passed over without building its triangles.
class HeightFieldShape final : public btHeightfieldTerrainShape {
public:
    static constexpr int kBlock = 8;  // cells along each side of a block

    // `field` must outlive the shape; `scaling` is the shape's local scaling.
    HeightFieldShape(const HeightField& field, float minHeight, float maxHeight, const btVector3& scaling);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;

    // The local height Bullet gives a vertex of stored height `h`.
    [[nodiscard]] btScalar localHeight(float h) const { return (h - m_localOrigin.y()) * m_localScaling.y(); }

private:
    void buildBlocks();
    [[nodiscard]] float stored(int x, int z) const {
        return m_field.heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(m_field.columns) +
                               static_cast<std::size_t>(x)];
    }
    [[nodiscard]] bool someBlockReaches(int x0, int x1, int z0, int z1, const Range& up) const;

    const HeightField& m_field;
    int m_blocksX = 0;
    int m_blocksZ = 0;
    std::vector<Range> m_blocks;  // row by row, in the vertices' local heights
};

}  // namespace furrow
