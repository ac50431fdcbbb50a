/*
 * Speeds up Bullet's height field for ray casts, bounds queries and triangle walks. Rays within
 * one grid cell test just its two triangles, and recent bounds are cached by pose. Triangle walks
 * first check a coarse table of height ranges per block of cells, then each cell, before passing
 * triangles on. The table and the cached bounds depend on the local scaling, so changing that
 * rebuilds the one and discards the other. Cases the shortcuts do not cover go to Bullet's own
 * code.
 */
#include "engine/physics/height_field_shape.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace furrow {

namespace {

// Hands a triangle hit on to the ray's result in the world frame, as Bullet's ray test does.
struct WorldRay final : btTriangleRaycastCallback {
    WorldRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
             const btCollisionObject& object)
        : btTriangleRaycastCallback(from, to, result.m_flags), m_result(result), m_object(object) {
        // Starts from the closest hit the result already has, so triangles farther along the ray
        // are ignored.
        m_hitFraction = result.m_closestHitFraction;
    }
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = part;
        shape.m_triangleIndex = triangle;
        // The normal arrives in the shape's frame and needs rotation only, hence the basis without
        // the origin. The true passed below tells the result that it is already in world space.
        btCollisionWorld::LocalRayResult hit(&m_object, &shape, m_object.getWorldTransform().getBasis() * normal,
                                             fraction);
        // The returned fraction becomes the new limit for the triangles that follow.
        return m_result.addSingleResult(hit, true);
    }
    btCollisionWorld::RayResultCallback& m_result;
    const btCollisionObject& m_object;
};

}  // namespace

// Bullet reads the heights in place, so the field must outlive the shape. Its grid spacing is 1
// and the real cell size comes in through the scaling.
HeightFieldShape::HeightFieldShape(const HeightField& field, float minHeight, float maxHeight, const btVector3& scaling)
    : btHeightfieldTerrainShape(field.columns, field.rows, field.heights.data(), 1.0f, minHeight, maxHeight, 1,
                                PHY_FLOAT, false),
      m_field(field) {
    // Called even for a scale of one, since this also builds the block table for the first time.
    setLocalScaling(scaling);
}

void HeightFieldShape::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    m_bounds[0].valid = m_bounds[1].valid = false;
    // Block ranges are stored as scaled local heights, so they have to follow the base class's new
    // scaling.
    buildBlocks();
}

// Takes the ray in world space and picks one of three routes: Bullet's generic test when the
// accelerator is disabled or the cells are not split plainly, Bullet's grid walk when the ray
// crosses cells, or a direct test of a single cell.
void HeightFieldShape::rayTest(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                               btCollisionWorld::RayResultCallback& result) const {
    const btTransform& pose = object.getWorldTransform();
    if ((result.m_flags & btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator) != 0 || !plainSplit()) {
        btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
        fromPose.setOrigin(from);
        toPose.setOrigin(to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object), this, pose, result);
        return;
    }
    const btTransform toLocal = pose.inverse();
    const btVector3 localFrom = toLocal * from;
    const btVector3 localTo = toLocal * to;
    WorldRay ray(localFrom, localTo, result, object);
    // Bullet's walk in grid units; a ray that starts and ends in one cell meets only that cell.
    btVector3 begin = localFrom / m_localScaling;
    btVector3 end = localTo / m_localScaling;
    // Moves the origin from the grid's centre to its corner. With 5 columns and a scale of 2,
    // local x = 1 becomes 0.5 + 2 = 2.5, which is cell 2.
    begin += m_localOrigin;
    end += m_localOrigin;
    // Floor rather than a bare cast, which would round -0.5 to cell 0 and take a ray just outside
    // the grid for one inside.
    const int x = static_cast<int>(std::floor(begin.x())), z = static_cast<int>(std::floor(begin.z()));
    if (x != static_cast<int>(std::floor(end.x())) || z != static_cast<int>(std::floor(end.z()))) {
        performRaycast(&ray, localFrom, localTo);
        return;
    }
    // There is one cell fewer than vertices along each side: 5 columns have cells 0 to 3.
    if (x < 0 || z < 0 || x >= m_heightStickWidth - 1 || z >= m_heightStickLength - 1) return;
    // The two corners both triangles share are worked out once.
    const btVector3 nextZ = vertex(x, z + 1), nextX = vertex(x + 1, z);
    btVector3 v[3] = {vertex(x, z), nextZ, nextX};
    ray.processTriangle(v, x, z);
    // The second triangle reuses the shared edge. It counts only if hit nearer than the first, as
    // the callback has kept that fraction.
    v[0] = nextX;
    v[1] = nextZ;
    v[2] = vertex(x + 1, z + 1);
    ray.processTriangle(v, x, z);
}

void HeightFieldShape::setMargin(btScalar margin) {
    btHeightfieldTerrainShape::setMargin(margin);
    // The bounds include the margin, so the cached ones no longer hold.
    m_bounds[0].valid = m_bounds[1].valid = false;
}

namespace {
// The same bits in give the same bounds out; equal values need not (a zero's sign).
bool samePose(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}
}  // namespace

// Looks for the pose among the two cached entries and computes the bounds only on a miss. It
// writes the cache although it is const, so calls on one shape must not run at the same time on
// several threads.
void HeightFieldShape::getAabb(const btTransform& pose, btVector3& aabbMin, btVector3& aabbMax) const {
    for (const Bounds& b : m_bounds)
        if (b.valid && samePose(b.pose, pose)) {
            aabbMin = b.min;
            aabbMax = b.max;
            return;
        }
    btHeightfieldTerrainShape::getAabb(pose, aabbMin, aabbMax);
    m_bounds[m_boundsNext] = {pose, aabbMin, aabbMax, true};
    // Flips between 0 and 1, so the entries are overwritten in turn.
    m_boundsNext ^= 1;
}

// Records the lowest and highest local height of each block of kBlock by kBlock cells. The heights
// are read once here, so a later change to the field's data would leave the table stale.
void HeightFieldShape::buildBlocks() {
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    // Rounds up so that a partial block at the edge counts: with a block of 8, 17 cells would give
    // (17 + 7) / 8 = 3.
    m_blocksX = (cellsX + kBlock - 1) / kBlock;
    m_blocksZ = (cellsZ + kBlock - 1) / kBlock;
    m_blocks.assign(static_cast<std::size_t>(m_blocksX) * static_cast<std::size_t>(m_blocksZ), Range(0, 0));
    for (int bz = 0; bz < m_blocksZ; ++bz)
        for (int bx = 0; bx < m_blocksX; ++bx) {
            const int x0 = bx * kBlock, z0 = bz * kBlock;
            // These are vertex indices and the loops include them, because a block's last cells
            // rest on the next block's first vertices. Leaving those out could miss a peak on the
            // border.
            const int x1 = std::min(x0 + kBlock, cellsX), z1 = std::min(z0 + kBlock, cellsZ);
            float low = stored(x0, z0), high = low;
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    low = std::min(low, stored(x, z));
                    high = std::max(high, stored(x, z));
                }
            m_blocks[static_cast<std::size_t>(bz) * static_cast<std::size_t>(m_blocksX) + bx] = {localHeight(low),
                                                                                                 localHeight(high)};
        }
}

// Takes inclusive cell indices and divides them down to blocks. True means that a triangle may
// reach the range, not that one does, as a block can extend beyond the cells asked for.
bool HeightFieldShape::someBlockReaches(int x0, int x1, int z0, int z1, const Range& up) const {
    for (int bz = z0 / kBlock; bz <= z1 / kBlock; ++bz)
        for (int bx = x0 / kBlock; bx <= x1 / kBlock; ++bx)
            if (m_blocks[static_cast<std::size_t>(bz) * static_cast<std::size_t>(m_blocksX) + bx].overlaps(up))
                return true;
    return false;
}

void HeightFieldShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
    // Local heights grow with stored ones only under a positive scale, and only the plain split
    // of each cell is walked here.
    if (!plainSplit() || !(m_localScaling.y() > 0)) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    // The cells Bullet's walk covers: the box in grid units, rounded, clamped and widened by one.
    const btVector3& s = m_localScaling;
    const btVector3 inGrid(1.f / s[0], 1.f / s[1], 1.f / s[2]);
    const btVector3 lo = aabbMin * inGrid + m_localOrigin, hi = aabbMax * inGrid + m_localOrigin;
    const int x0 = std::max(gridIndex(lo.x(), 0) - 1, 0);
    // A vertex index that serves as the exclusive end for cells. With 5 columns it is at most 4,
    // so the last cell visited is 3.
    const int x1 = std::min(gridIndex(hi.x(), 0) + 1, m_heightStickWidth - 1);
    const int z0 = std::max(gridIndex(lo.z(), 2) - 1, 0);
    const int z1 = std::min(gridIndex(hi.z(), 2) + 1, m_heightStickLength - 1);
    // Holds when the box lies far enough beside the grid that no cell is left.
    if (x0 >= x1 || z0 >= z1) return;
    const Range up(aabbMin.y(), aabbMax.y());
    // A box wholly above or below the terrain around it ends here, without a visit to single
    // cells.
    if (!someBlockReaches(x0, x1 - 1, z0, z1 - 1, up)) return;

    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) {
            // Both triangles' height ranges lie within the cell's.
            const float a = stored(x, z), b = stored(x, z + 1), c = stored(x + 1, z), d = stored(x + 1, z + 1);
            // Compares plain heights first, so vertices are built just for cells that can matter.
            const Range cell(localHeight(std::min({a, b, c, d})), localHeight(std::max({a, b, c, d})));
            if (!cell.overlaps(up)) continue;
            // The cell's first triangle, then its second on the far corner; Bullet tests the
            // second against the heights of all four corners.
            btVector3 v[3] = {vertex(x, z), vertex(x, z + 1), vertex(x + 1, z)};
            Range range(std::min({v[0].y(), v[1].y(), v[2].y()}), std::max({v[0].y(), v[1].y(), v[2].y()}));
            if (range.overlaps(up)) callback->processTriangle(v, 2 * x, z);
            // The diagonal's other end stays in v[1], so the second triangle is the corners (x +
            // 1, z), (x, z + 1), (x + 1, z + 1).
            v[0] = v[2];
            v[2] = vertex(x + 1, z + 1);
            // Widens the first triangle's range instead of starting anew. With the near corner at
            // 5 and the others at 0, a box from 3 to 4 still gets the second triangle, though that
            // one lies flat at 0.
            range = Range(std::min(range.min, v[2].y()), std::max(range.max, v[2].y()));
            if (range.overlaps(up)) callback->processTriangle(v, 2 * x + 1, z);
        }
}

}  // namespace furrow
