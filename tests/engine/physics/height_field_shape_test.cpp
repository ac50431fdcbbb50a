#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <cmath>
#include <random>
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

struct Box {
    const char* what;
    btVector3 min, max;
    bool touches;  // some triangle reaches it
};

TEST(HeightFieldShape, HandsOnExactlyTheTrianglesOfThePlainShape) {
    const HeightField f = rollingGround();
    const btVector3 scaling(f.cellSize, 1.5f, f.cellSize);
    const float minH = -4.7f, maxH = 6.7f;
    HeightFieldShape blocked(f, minH, maxH, scaling);
    btHeightfieldTerrainShape plain(f.columns, f.rows, f.heights.data(), 1.0f, minH, maxH, 1, PHY_FLOAT, false);
    plain.setLocalScaling(scaling);
    // Boxes in the shape's frame: the rolling ground lies between -2.55 and -0.45, the ridge
    // (x 0 to 4) between 6.45 and 8.55, the pit (x -40 to -30, z -22 to -18) between -8.55 and -6.45.
    btVector3 corner;
    plain.getVertex(26, 19, corner);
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
        Collect expected, got;
        plain.processAllTriangles(&expected, b.min, b.max);
        blocked.processAllTriangles(&got, b.min, b.max);
        EXPECT_EQ(expected.seen.size(), got.seen.size()) << b.what;
        EXPECT_TRUE(expected.seen == got.seen) << b.what;
        EXPECT_EQ(b.touches, !got.seen.empty()) << b.what;
    }
}

TEST(HeightFieldShape, BoxesAllOverTheFieldMeetTheSameTrianglesAsThePlainShape) {
    const HeightField f = rollingGround();
    const btVector3 scaling(f.cellSize, 0.75f, f.cellSize);
    HeightFieldShape blocked(f, -4.7f, 6.7f, scaling);
    btHeightfieldTerrainShape plain(f.columns, f.rows, f.heights.data(), 1.0f, -4.7f, 6.7f, 1, PHY_FLOAT, false);
    plain.setLocalScaling(scaling);
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) {
            btVector3 v;
            plain.getVertex(x, z, v);
            ASSERT_EQ(v.y(), blocked.localHeight(f.heights[static_cast<std::size_t>(z * f.columns + x)]));
        }
    // Chassis-sized and larger boxes, flat to tall, at every kind of height.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-45.0f, 45.0f), height(-9.0f, 9.0f), size(0.0f, 6.0f);
    int touching = 0;
    for (int i = 0; i < 2000; ++i) {
        const btVector3 min(across(random), height(random), across(random));
        const btVector3 max = min + btVector3(size(random), size(random) * 0.5f, size(random));
        Collect expected, got;
        plain.processAllTriangles(&expected, min, max);
        blocked.processAllTriangles(&got, min, max);
        ASSERT_TRUE(expected.seen == got.seen) << "box " << i;
        touching += !got.seen.empty();
    }
    EXPECT_GT(touching, 200);
    EXPECT_LT(touching, 1800);
}

TEST(HeightFieldShape, RescalingRebuildsTheBlocks) {
    const HeightField f = rollingGround();
    HeightFieldShape blocked(f, -4.7f, 6.7f, btVector3(2, 1, 2));
    btHeightfieldTerrainShape plain(f.columns, f.rows, f.heights.data(), 1.0f, -4.7f, 6.7f, 1, PHY_FLOAT, false);
    const btVector3 taller(2, 3, 2);
    blocked.setLocalScaling(taller);
    plain.setLocalScaling(taller);
    // Over the ridge at the height only the taller scaling lifts it to.
    const btVector3 min(1, 14, -2), max(3, 15, 2);
    Collect expected, got;
    plain.processAllTriangles(&expected, min, max);
    blocked.processAllTriangles(&got, min, max);
    ASSERT_FALSE(expected.seen.empty());
    EXPECT_TRUE(expected.seen == got.seen);
}

}  // namespace
}  // namespace furrow
