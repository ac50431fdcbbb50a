#include "engine/physics/height_field_shape.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

HeightFieldShape::HeightFieldShape(const HeightField& field, float minHeight, float maxHeight,
                                   const btVector3& scaling)
    : btHeightfieldTerrainShape(field.columns, field.rows, field.heights.data(), 1.0f, minHeight, maxHeight, 1,
                                PHY_FLOAT, false),
      m_field(field) {
    setLocalScaling(scaling);
}

void HeightFieldShape::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    buildBlocks();
}

void HeightFieldShape::buildBlocks() {
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    m_blocksX = (cellsX + kBlock - 1) / kBlock;
    m_blocksZ = (cellsZ + kBlock - 1) / kBlock;
    m_blocks.assign(static_cast<std::size_t>(m_blocksX) * static_cast<std::size_t>(m_blocksZ), {});
    // A vertex's local height grows with its stored height, so the block's extremes are those of
    // its lowest and highest samples, taken through Bullet's own vertex maths.
    for (int bz = 0; bz < m_blocksZ; ++bz)
        for (int bx = 0; bx < m_blocksX; ++bx) {
            const int x0 = bx * kBlock, z0 = bz * kBlock;
            const int x1 = std::min(x0 + kBlock, cellsX), z1 = std::min(z0 + kBlock, cellsZ);
            int lowX = x0, lowZ = z0, highX = x0, highZ = z0;
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const float h = m_field.heights[static_cast<std::size_t>(z) * m_field.columns + x];
                    if (h < m_field.heights[static_cast<std::size_t>(lowZ) * m_field.columns + lowX]) {
                        lowX = x;
                        lowZ = z;
                    }
                    if (h > m_field.heights[static_cast<std::size_t>(highZ) * m_field.columns + highX]) {
                        highX = x;
                        highZ = z;
                    }
                }
            btVector3 low, high;
            getVertex(lowX, lowZ, low);
            getVertex(highX, highZ, high);
            m_blocks[static_cast<std::size_t>(bz) * m_blocksX + bx] = {std::min(low.y(), high.y()),
                                                                         std::max(low.y(), high.y())};
        }
}

void HeightFieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
    // Cells Bullet may visit: its clamped, rounded range widened by one, and one more for safety.
    const auto cellRange = [](btScalar lo, btScalar hi, btScalar scale, btScalar origin, int cells) {
        const btScalar last = static_cast<btScalar>(cells - 1);
        const btScalar a = std::clamp(std::floor(lo / scale + origin) - 2, btScalar(0), last);
        const btScalar b = std::clamp(std::ceil(hi / scale + origin) + 2, btScalar(0), last);
        return std::pair{static_cast<int>(a), static_cast<int>(b)};
    };
    const btVector3& s = m_localScaling;
    const bool finite = std::isfinite(aabbMin.x()) && std::isfinite(aabbMin.z()) && std::isfinite(aabbMax.x()) &&
                        std::isfinite(aabbMax.z());
    if (!finite || !(s.x() > 0 && s.z() > 0) || m_blocks.empty()) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    const auto [cx0, cx1] = cellRange(aabbMin.x(), aabbMax.x(), s.x(), m_localOrigin.x(), m_heightStickWidth - 1);
    const auto [cz0, cz1] = cellRange(aabbMin.z(), aabbMax.z(), s.z(), m_localOrigin.z(), m_heightStickLength - 1);
    const btScalar low = aabbMin.y(), high = aabbMax.y();
    for (int bz = cz0 / kBlock; bz <= cz1 / kBlock; ++bz)
        for (int bx = cx0 / kBlock; bx <= cx1 / kBlock; ++bx) {
            const Range& r = m_blocks[static_cast<std::size_t>(bz) * m_blocksX + bx];
            if (!(r.min > high || r.max < low)) {
                btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
                return;
            }
        }
}

}  // namespace furrow
