#include <gtest/gtest.h>

#include "scenes/terrain.hpp"

namespace furrow {
namespace {

// The collider, the drawn ground and the places set on the ground by heightAt() must agree to
// the bit, or water and props float or sink.
TEST(TerrainShape, EverySampleOfTheFieldIsTheHeightAtItsPoint) {
    const auto field = TerrainShape::field();
    ASSERT_EQ(field->columns, 281);
    ASSERT_EQ(field->rows, 281);
    const Vec3 o = TerrainShape::origin();
    int differing = 0;
    for (int r = 0; r < field->rows; ++r)
        for (int c = 0; c < field->columns; ++c) {
            const float x = o.x + static_cast<float>(c) * field->cellSize;
            const float z = o.z + static_cast<float>(r) * field->cellSize;
            const float sample = field->heights[static_cast<std::size_t>(r * field->columns + c)];
            differing += sample == TerrainShape::heightAt(x, z) ? 0 : 1;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(TerrainShape::field(), field) << "built once and shared";
}

}  // namespace
}  // namespace furrow
