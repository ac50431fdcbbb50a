#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/height_field_shape.hpp"

namespace furrow {
namespace {

struct Triangle {
    btVector3 vertices[3];
    int part;
    int index;
    bool operator==(const Triangle& o) const {
        return part == o.part && index == o.index && vertices[0] == o.vertices[0] && vertices[1] == o.vertices[1] &&
               vertices[2] == o.vertices[2];
    }
};

struct Collect final : btTriangleCallback {
    std::vector<Triangle> seen;
    void processTriangle(btVector3* t, int part, int index) override {
        seen.push_back({{t[0], t[1], t[2]}, part, index});
    }
};

// Rolling ground with a ridge and a pit, on 40 x 30 cells: enough blocks for a box to fall
// between high and low ones.
HeightField rollingGround() {
    HeightField f;
    f.columns = 41;
    f.rows = 31;
    f.cellSize = 2.0f;
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) {
            float h = 0.7f * std::sin(0.4f * static_cast<float>(x)) * std::cos(0.3f * static_cast<float>(z));
            if (x >= 20 && x <= 22) h += 6.0f;
            if (z >= 4 && z <= 6 && x <= 5) h -= 4.0f;
            f.heights.push_back(h);
        }
    return f;
}

// Our shape and Bullet's plain one over the same rolling ground and scaling.
struct SideBySide {
    HeightField field = rollingGround();
    HeightFieldShape ours;
    btHeightfieldTerrainShape plain;
    explicit SideBySide(const btVector3& scaling)
        : ours(field, -4.7f, 6.7f, scaling),
          plain(field.columns, field.rows, field.heights.data(), 1.0f, -4.7f, 6.7f, 1, PHY_FLOAT, false) {
        plain.setLocalScaling(scaling);
    }
    void setLocalScaling(const btVector3& scaling) {
        ours.setLocalScaling(scaling);
        plain.setLocalScaling(scaling);
    }
    // The triangles each hands on for a box: Bullet's, then ours.
    std::pair<Collect, Collect> triangles(const btVector3& min, const btVector3& max) const {
        std::pair<Collect, Collect> seen;
        plain.processAllTriangles(&seen.first, min, max);
        ours.processAllTriangles(&seen.second, min, max);
        return seen;
    }
};

struct Box {
    const char* what;
    btVector3 min, max;
    bool touches;  // some triangle reaches it
};

TEST(HeightFieldShape, HandsOnExactlyTheTrianglesOfThePlainShape) {
    const SideBySide g({2, 1.5f, 2});
    // Boxes in the shape's frame: the rolling ground lies between -2.55 and -0.45, the ridge
    // (x 0 to 4) between 6.45 and 8.55, the pit (x -40 to -30, z -22 to -18) between -8.55 and -6.45.
    btVector3 corner;
    g.plain.getVertex(26, 19, corner);
    const Box boxes[] = {
        {"high above the middle", {-3, 10, -3}, {3, 11, 3}, false},
        {"just above the rolling ground", {-10, -0.3f, -10}, {-6, 0.3f, -6}, false},
        {"straddling the rolling ground", {-10, -2, -10}, {-6, -1, -6}, true},
        {"deep below everything", {-10, -20, -10}, {10, -15, 10}, false},
        {"beside the ridge at its height", {-10, 7, -2}, {-8, 8, 2}, false},
        {"over the ridge at its height", {1, 7, -2}, {3, 8, 2}, true},
        {"in the pit", {-40, -8, -22}, {-34, -7, -18}, true},
        {"at pit depth outside it", {-10, -8, -22}, {-4, -7, -18}, false},
        {"off the field's edge, level with it", {50, -3, -5}, {60, 0, 5}, true},
        {"off the field's edge, above it", {50, 5, -5}, {60, 6, 5}, false},
        {"a flat box at a vertex's very height", corner, corner + btVector3(1, 0, 1), true},
        {"covering the whole field", {-100, -100, -100}, {100, 100, 100}, true},
    };
    for (const Box& b : boxes) {
        const auto [expected, got] = g.triangles(b.min, b.max);
        EXPECT_EQ(expected.seen.size(), got.seen.size()) << b.what;
        EXPECT_TRUE(expected.seen == got.seen) << b.what;
        EXPECT_EQ(b.touches, !got.seen.empty()) << b.what;
    }
}

TEST(HeightFieldShape, BoxesAllOverTheFieldMeetTheSameTrianglesAsThePlainShape) {
    const SideBySide g({2, 0.75f, 2});
    const HeightField& f = g.field;
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) {
            btVector3 v;
            g.plain.getVertex(x, z, v);
            ASSERT_EQ(v.y(), g.ours.localHeight(f.heights[static_cast<std::size_t>(z * f.columns + x)]));
        }
    // Chassis-sized and larger boxes, flat to tall, at every kind of height.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-45.0f, 45.0f), height(-9.0f, 9.0f), size(0.0f, 6.0f);
    int touching = 0;
    for (int i = 0; i < 2000; ++i) {
        const btVector3 min(across(random), height(random), across(random));
        const btVector3 max = min + btVector3(size(random), size(random) * 0.5f, size(random));
        const auto [expected, got] = g.triangles(min, max);
        ASSERT_TRUE(expected.seen == got.seen) << "box " << i;
        touching += !got.seen.empty();
    }
    EXPECT_GT(touching, 200);
    EXPECT_LT(touching, 1800);
}

TEST(HeightFieldShape, BoxesEndingOnHalfCellsMeetTheSameTrianglesAsThePlainShape) {
    // Where Bullet rounds a box's ends to the grid, a box ending half way across a cell decides
    // which cells it covers; tall boxes reach every triangle of those cells.
    const SideBySide g({2, 1, 2});
    const float cell = g.field.cellSize;
    for (int i = -2; i <= 84; ++i) {
        const float x = (0.5f * static_cast<float>(i) - 20.0f) * cell;
        const float z = (0.25f * static_cast<float>(i) - 15.0f) * cell;
        const btVector3 min(x, -20, z), max = min + btVector3(0.5f * cell, 40, 0.5f * cell);
        const auto [expected, got] = g.triangles(min, max);
        ASSERT_TRUE(expected.seen == got.seen) << "box " << i;
    }
}

TEST(HeightFieldShape, RescalingRebuildsTheBlocks) {
    SideBySide g({2, 1, 2});
    g.setLocalScaling({2, 3, 2});
    // Over the ridge at the height only the taller scaling lifts it to.
    const auto [expected, got] = g.triangles({1, 14, -2}, {3, 15, 2});
    ASSERT_FALSE(expected.seen.empty());
    EXPECT_TRUE(expected.seen == got.seen);
}

TEST(HeightFieldShape, BoundsAreThePlainShapesAtEveryPoseMarginAndScaling) {
    SideBySide g({2, 1, 2});
    const btTransform home(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(3, -1, 7));
    const btTransform turned(btQuaternion(btVector3(1, 0, 1).normalized(), 0.2f), btVector3(-5, 2, 1));
    const btTransform elsewhere(btQuaternion::getIdentity(), btVector3(40, 0, -3));
    const btTransform* asked[] = {&home, &turned, &home, &elsewhere, &turned, &home, &home};
    auto same = [&](const btTransform& pose) {
        btVector3 min0, max0, min1, max1;
        g.plain.getAabb(pose, min0, max0);
        g.ours.getAabb(pose, min1, max1);
        return min0 == min1 && max0 == max1;
    };
    for (const btTransform* pose : asked) EXPECT_TRUE(same(*pose));
    g.ours.setMargin(0.5f);
    g.plain.setMargin(0.5f);
    EXPECT_TRUE(same(home));
    g.setLocalScaling({3, 2, 3});
    EXPECT_TRUE(same(home));
    EXPECT_TRUE(same(turned));
}

TEST(HeightFieldShape, VerticesAreBulletsOwn) {
    const HeightField f = rollingGround();
    HeightFieldShape shape(f, -4.7f, 6.7f, btVector3(f.cellSize, 1.5f, f.cellSize * 0.5f));
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) {
            btVector3 v;
            shape.getVertex(x, z, v);
            ASSERT_EQ(v, shape.vertex(x, z)) << x << ", " << z;
        }
}

// What a ray test reports, bit for bit.
struct RayAnswer {
    bool hit = false;
    float numbers[7] = {};  // fraction, normal, point
    bool operator==(const RayAnswer& o) const {
        return hit == o.hit && std::memcmp(numbers, o.numbers, sizeof numbers) == 0;
    }
};

RayAnswer answer(const btCollisionWorld::ClosestRayResultCallback& r) {
    RayAnswer a;
    a.hit = r.hasHit();
    a.numbers[0] = r.m_closestHitFraction;
    // Bullet leaves the point and normal of a miss unset.
    for (int i = 0; a.hit && i < 3; ++i) {
        a.numbers[1 + i] = r.m_hitNormalWorld[i];
        a.numbers[4 + i] = r.m_hitPointWorld[i];
    }
    return a;
}

struct RayCase {
    const char* what;
    btVector3 from, to;
};

// The ground turned and moved as a level places it; rays in grid units of its frame.
struct PlacedGround {
    HeightField field = rollingGround();
    HeightFieldShape shape{field, -4.7f, 6.7f, btVector3(field.cellSize, 1.5f, field.cellSize)};
    btCollisionObject object;
    PlacedGround() {
        object.setCollisionShape(&shape);
        btTransform pose(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(3.5f, -1.25f, 7.0f));
        object.setWorldTransform(pose);
    }
    // The world point over grid corner (x, z) at local height y.
    btVector3 at(float x, float y, float z) const {
        const btVector3 local((x - 20.0f) * field.cellSize, y, (z - 15.0f) * field.cellSize);
        return object.getWorldTransform() * local;
    }
    // Bullet's ray test and ours from the same starting closest hit.
    std::pair<RayAnswer, RayAnswer> both(const btVector3& from, const btVector3& to, float closest = 1.0f) {
        btCollisionWorld::ClosestRayResultCallback plain(from, to), ours(from, to);
        plain.m_closestHitFraction = ours.m_closestHitFraction = closest;
        btTransform fromPose = btTransform::getIdentity(), toPose = btTransform::getIdentity();
        fromPose.setOrigin(from);
        toPose.setOrigin(to);
        btCollisionWorld::rayTestSingle(fromPose, toPose, &object, &shape, object.getWorldTransform(), plain);
        shape.rayTest(from, to, object, ours);
        return {answer(plain), answer(ours)};
    }
};

TEST(HeightFieldShape, RaysMeetTheGroundAsBulletsRayTestDoes) {
    PlacedGround g;
    const RayCase cases[] = {
        {"down through a cell's middle", g.at(10.5f, 9, 10.5f), g.at(10.5f, -9, 10.5f)},
        {"down onto a vertex", g.at(12, 9, 8), g.at(12, -9, 8)},
        {"down onto a cell's diagonal", g.at(7.25f, 9, 7.75f), g.at(7.25f, -9, 7.75f)},
        {"down onto an edge between cells", g.at(9, 9, 4.5f), g.at(9, -9, 4.5f)},
        {"down onto the ridge", g.at(21.5f, 12, 3.5f), g.at(21.5f, 5, 3.5f)},
        {"down into the pit", g.at(2.5f, 0, 5.5f), g.at(2.5f, -9, 5.5f)},
        {"a wheel's short ray ending above the ground", g.at(10.5f, 9, 10.5f), g.at(10.5f, 4, 10.5f)},
        {"up from below", g.at(10.5f, -9, 10.5f), g.at(10.5f, 9, 10.5f)},
        {"slanting across many cells", g.at(3.2f, 9, 2.7f), g.at(17.6f, -9, 11.1f)},
        {"slanting across two cells", g.at(5.9f, 3, 5.5f), g.at(6.1f, -3, 5.5f)},
        {"along a grid line", g.at(8, 9, 3), g.at(8, -9, 6)},
        {"on the field's first corner", g.at(0, 9, 0), g.at(0, -9, 0)},
        {"on the field's last corner", g.at(40, 9, 30), g.at(40, -9, 30)},
        {"just inside the far edge", g.at(39.99f, 9, 29.99f), g.at(39.99f, -9, 29.99f)},
        {"beside the field", g.at(-0.5f, 9, 10.5f), g.at(-0.5f, -9, 10.5f)},
        {"past the far edge", g.at(40.5f, 9, 10.5f), g.at(40.5f, -9, 10.5f)},
        {"from off the field onto it", g.at(-3, 9, 10.5f), g.at(2, -9, 10.5f)},
        {"of no length", g.at(10.5f, 0, 10.5f), g.at(10.5f, 0, 10.5f)},
    };
    int hits = 0;
    for (const RayCase& c : cases) {
        const auto [plain, ours] = g.both(c.from, c.to);
        EXPECT_TRUE(plain == ours) << c.what;
        hits += plain.hit;
    }
    EXPECT_GE(hits, 12);
    // A closer hit found before on another object is kept.
    const auto [plain, ours] = g.both(g.at(10.5f, 9, 10.5f), g.at(10.5f, -9, 10.5f), 0.1f);
    EXPECT_FALSE(ours.hit);
    EXPECT_TRUE(plain == ours);
}

// Short, nearly upright rays, their ends on a quarter-cell lattice so that many fall on vertices,
// edges and diagonals.
void castWheelRays(PlacedGround& g) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> lattice(-8, 168);
    std::uniform_int_distribution<int> lean(-2, 2);
    std::uniform_real_distribution<float> top(-3.0f, 10.0f), length(0.5f, 4.0f);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const float x = static_cast<float>(lattice(random)) * 0.25f, z = static_cast<float>(lattice(random)) * 0.125f;
        const float y = top(random);
        const btVector3 from = g.at(x, y, z);
        const btVector3 to = g.at(x + 0.25f * static_cast<float>(lean(random)), y - length(random),
                                  z + 0.25f * static_cast<float>(lean(random)));
        const auto [plain, ours] = g.both(from, to);
        ASSERT_TRUE(plain == ours) << "ray " << i;
        hits += plain.hit;
    }
    EXPECT_GT(hits, 400);
    EXPECT_LT(hits, 3600);
}

TEST(HeightFieldShape, WheelRaysAllOverTheFieldMeetTheGroundAsBulletsRayTestDoes) {
    for (const bool diamonds : {false, true}) {
        SCOPED_TRACE(diamonds ? "cells split both ways" : "cells split one way");
        PlacedGround g;
        // Bullet's own walk splits such cells as it likes; ours must hand them over to it.
        g.shape.setUseDiamondSubdivision(diamonds);
        castWheelRays(g);
    }
}

}  // namespace
}  // namespace furrow
