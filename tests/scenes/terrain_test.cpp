#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "scenes/terrain.hpp"

namespace furrow {
namespace {

LevelLayout shaped(std::vector<Hill> hills, std::vector<Stream> streams = {}) {
    LevelLayout l;
    l.hills = std::move(hills);
    l.streams = std::move(streams);
    return l;
}

// The sample at a point of the grid.
float sampled(const HeightField& f, float x, float z) {
    const Vec3 o = TerrainShape::origin();
    const auto c = static_cast<std::size_t>(std::lround((x - o.x) / f.cellSize));
    const auto r = static_cast<std::size_t>(std::lround((z - o.z) / f.cellSize));
    return f.heights[r * static_cast<std::size_t>(f.columns) + c];
}

TEST(TerrainShape, AHillRisesByItsHeightAtItsTopAndNotBeyondItsFoot) {
    const TerrainShape bare;
    const TerrainShape hilly(shaped({{100, -80, 40, 9}}));
    EXPECT_NEAR(hilly.heightAt(100, -80) - bare.heightAt(100, -80), 9.0f, 1e-4f);
    EXPECT_NEAR(hilly.heightAt(120, -80) - bare.heightAt(120, -80), 4.5f, 1e-4f);
    EXPECT_FLOAT_EQ(hilly.heightAt(141, -80), bare.heightAt(141, -80));
    // The farmyard, where every mission starts, is level whatever a level's hills do elsewhere.
    EXPECT_FLOAT_EQ(hilly.heightAt(0, 0), 0.0f);
    const TerrainShape hollow(shaped({{100, -80, 40, -3}}));
    EXPECT_NEAR(hollow.heightAt(100, -80) - bare.heightAt(100, -80), -3.0f, 1e-4f);
}

TEST(TerrainShape, AStreamRunsInABedBelowItsBanks) {
    const Stream s{{{-200, 150, 0}, {200, 150, 0}}, 6, {}};
    const TerrainShape bare;
    const TerrainShape wet(shaped({}, {s}));
    EXPECT_NEAR(bare.heightAt(10, 150) - wet.heightAt(10, 150), TerrainShape::kStreamDepth, 1e-4f);
    EXPECT_NEAR(bare.heightAt(10, 152.5f) - wet.heightAt(10, 152.5f), TerrainShape::kStreamDepth, 1e-4f);
    // Half way up the bank, then the fields.
    EXPECT_NEAR(bare.heightAt(10, 150 + 3 + TerrainShape::kStreamBank / 2) -
                    wet.heightAt(10, 150 + 3 + TerrainShape::kStreamBank / 2),
                TerrainShape::kStreamDepth / 2, 1e-3f);
    EXPECT_FLOAT_EQ(wet.heightAt(10, 150 + 3 + TerrainShape::kStreamBank),
                    bare.heightAt(10, 150 + 3 + TerrainShape::kStreamBank));
}

// The collider's samples are the shape's heights, and a level's field is made once: the same
// shape gives the same samples back, another shape its own.
TEST(TerrainShape, FieldSamplesTheShapeAndIsBuiltOncePerShape) {
    const LevelLayout level = shaped({{60, 90, 30, 6}}, {{{{-200, -120, 0}, {200, -100, 0}}, 5, {}}});
    const TerrainShape shape(level);
    const std::shared_ptr<const HeightField> field = shape.field();
    ASSERT_EQ(field->columns, static_cast<int>(TerrainShape::kSize / TerrainShape::kCell) + 1);
    for (const auto& [x, z] : {std::pair{60.0f, 90.0f}, {0.0f, -110.0f}, {-250.0f, 240.0f}, {80.0f, 100.0f}})
        EXPECT_FLOAT_EQ(sampled(*field, x, z), shape.heightAt(x, z)) << x << ", " << z;
    EXPECT_EQ(TerrainShape(level).field(), field);
    EXPECT_NE(TerrainShape(shaped({{60, 90, 30, 7}})).field(), field);
    EXPECT_NE(TerrainShape().field(), field);
}

// How many samples of the shape's field differ, to the bit, from heightAt() at their points.
int differingSamples(const TerrainShape& shape) {
    const auto field = shape.field();
    EXPECT_EQ(field->columns, 281);
    EXPECT_EQ(field->rows, 281);
    const Vec3 o = TerrainShape::origin();
    int differing = 0;
    for (int r = 0; r < field->rows; ++r)
        for (int c = 0; c < field->columns; ++c) {
            const float x = o.x + static_cast<float>(c) * field->cellSize;
            const float z = o.z + static_cast<float>(r) * field->cellSize;
            const float sample = field->heights[static_cast<std::size_t>(r * field->columns + c)];
            differing +=
                std::bit_cast<std::uint32_t>(sample) == std::bit_cast<std::uint32_t>(shape.heightAt(x, z)) ? 0 : 1;
        }
    return differing;
}

// The collider, the drawn ground and the places set on the ground by heightAt() must agree to
// the bit, or water and props float or sink. The field is filled row by row, skipping the hills
// and beds out of a sample's reach; every shipped level's hills and streams, and ones that reach
// past the land's edge, must come out as heightAt() gives them.
TEST(TerrainShape, EverySampleOfTheFieldIsTheHeightAtItsPoint) {
    EXPECT_EQ(differingSamples(TerrainShape(shaped({{60, 90, 30, 6}}, {{{{-200, -120, 0}, {200, -100, 0}}, 5, {}}}))),
              0);
    EXPECT_EQ(differingSamples(TerrainShape(shaped({{270, -275, 60, -8}, {-10, 20, 300, 4}},
                                                   {{{{-300, 290, 0}, {0, 250, 0}, {0, -300, 0}}, 12, {}}}))),
              0);
    for (const auto& [file, cargo] : {std::pair{"tow", false}, {"cargo", true}}) {
        const auto campaign = loadCampaignLayout(std::string(FURROW_ASSET_DIR) + "/levels/" + file + ".json", cargo);
        ASSERT_TRUE(campaign.campaign) << campaign.error;
        for (std::size_t i = 0; i < campaign.campaign->levels.size(); ++i)
            EXPECT_EQ(differingSamples(TerrainShape(campaign.campaign->levels[i])), 0) << file << " level " << i;
    }
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// A route out of the farmyard along z = -100 and up x = 100, a pond beside it and a patch of mud.
LevelLayout covered() {
    LevelLayout l;
    l.start = {0, -60, 180};
    l.checkpoints = {{0, -100, 0}, {100, -100, 0}};
    l.endAt = {100, 0, 0};
    l.trackWidth = 8;
    l.water = {{150, -60, 12, 10}};
    l.mud = {{{100, -40, 30}, 10, 6, 0.6f}};
    return l;
}

TEST(TerrainCover, TheRouteMudAndBanksAreBareEarthAndCropsKeepClearOfThem) {
    const LevelLayout level = covered();
    const TerrainShape shape(level);
    // Along the track, and its edge fading into the grass.
    EXPECT_GT(shape.coverAt(50, -100), 0.9f);
    EXPECT_GT(shape.coverAt(100, -70), 0.9f);
    EXPECT_LT(shape.coverAt(50, -100 + 8), 0.3f);
    EXPECT_GT(shape.coverAt(100, -40), 0.95f);            // in the mud
    EXPECT_GT(shape.coverAt(150 + 6 + 0.5f, -60), 0.4f);  // on the pond's bank
    std::vector<GroundPose> route{level.start};
    route.insert(route.end(), level.checkpoints.begin(), level.checkpoints.end());
    route.push_back(level.endAt);
    int crops = 0;
    for (float x = -270; x <= 270; x += 3)
        for (float z = -270; z <= 270; z += 3) {
            const float c = shape.coverAt(x, z);
            if (c >= 0.0f) continue;
            ++crops;
            ASSERT_GT(distanceToPath(route, x, z), level.trackWidth / 2 + 6) << x << ", " << z;
            ASSERT_GT(std::hypot(x, z), 70.0f) << x << ", " << z;
            ASSERT_FALSE(std::abs(x - 150) < 6 + 5 && std::abs(z + 60) < 5 + 5) << x << ", " << z;
        }
    // Crops cover a fair share of the land, not all of it.
    EXPECT_GT(crops, 180 * 180 / 5);
    EXPECT_LT(crops, 180 * 180 * 2 / 3);
}

// The drawn ground asks for the cover of its field, one byte a sample, made once. A mission on
// the same heights with its route elsewhere has a field and a cover of its own, and a copy of
// the heights (as the collider holds) finds the most recently made of them.
TEST(TerrainCover, EachMadeFieldHasTheCoverOfEverySample) {
    const LevelLayout level = covered();
    const TerrainShape shape(level);
    const auto field = shape.field();
    const auto cover = TerrainShape::coverOf(*field);
    ASSERT_TRUE(cover);
    ASSERT_EQ(cover->size(), field->heights.size());
    EXPECT_EQ(TerrainShape::coverOf(*field), cover);
    const Vec3 o = TerrainShape::origin();
    for (const auto& [c, r] : {std::pair{140, 90}, {190, 90}, {190, 115}, {30, 250}, {200, 200}, {230, 110}}) {
        const float x = o.x + static_cast<float>(c) * field->cellSize,
                    z = o.z + static_cast<float>(r) * field->cellSize;
        EXPECT_NEAR((*cover)[static_cast<std::size_t>(r * field->columns + c)] / 127.0f, shape.coverAt(x, z), 0.005f)
            << x << ", " << z;
    }
    LevelLayout other = level;
    other.checkpoints[1].z = -90;
    const auto otherField = TerrainShape(other).field();
    EXPECT_NE(otherField, field);
    EXPECT_EQ(otherField->heights, field->heights);
    const HeightField copy = *field;
    const auto otherCover = TerrainShape::coverOf(copy);
    ASSERT_TRUE(otherCover);
    EXPECT_NE(*otherCover, *cover);
    HeightField unmade = copy;
    unmade.heights[0] += 1.0f;
    EXPECT_FALSE(TerrainShape::coverOf(unmade));
}

}  // namespace
}  // namespace furrow
