#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

#include "engine/core/height_field.hpp"

namespace furrow {

// A static height field (y up) that first asks a coarse grid of height ranges whether any triangle
// under a box can reach it. A vehicle's chassis parts ride well above the ground, and Bullet walks
// every cell under a part only to drop each triangle on its height; when no block reaches the
// box's heights, none of those triangles would pass, so the walk is skipped.
class HeightFieldShape final : public btHeightfieldTerrainShape {
public:
    static constexpr int kBlock = 8;  // cells along each side of a block

    // `field` must outlive the shape; `scaling` is the shape's local scaling.
    HeightFieldShape(const HeightField& field, float minHeight, float maxHeight, const btVector3& scaling);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;

private:
    struct Range {
        btScalar min;
        btScalar max;
    };
    void buildBlocks();

    const HeightField& m_field;
    int m_blocksX = 0;
    int m_blocksZ = 0;
    std::vector<Range> m_blocks;  // row by row, in the vertices' local heights
};

}  // namespace furrow
