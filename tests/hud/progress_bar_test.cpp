#include <gtest/gtest.h>

#include "hud/progress_bar.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

struct FillCase {
    float timeScale;
    double realSeconds;
    float width;  // of 600, filling over 2 s of game time
};

class ProgressBarFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ProgressBarFill, GrowsFromTheLeftEdgeOverGameTime) {
    const FillCase c = GetParam();
    test::TestWorld t;
    SceneObject bar = t.create("Bar");
    bar.components()->rect = RectData{};
    bar.components()->rect->size = {0, 24};
    bar.components()->rect->anchoredPosition = {-300, -90};
    t.add<ProgressBar>(bar);
    t.startScene();
    t.engine.setTimeScale(c.timeScale);
    t.seconds(c.realSeconds);
    const RectData& r = *bar.components()->rect;
    EXPECT_NEAR(r.size.x, c.width, 0.5f);
    // The left edge stays where the empty bar starts; only the right one moves.
    EXPECT_NEAR(r.anchoredPosition.x - r.size.x / 2, -300.0f, 0.5f);
    EXPECT_FLOAT_EQ(r.anchoredPosition.y, -90.0f);
    EXPECT_FLOAT_EQ(r.size.y, 24.0f);
}

INSTANTIATE_TEST_SUITE_P(Times, ProgressBarFill,
                         ::testing::Values(FillCase{1.0f, 0.5, 150.0f}, FillCase{1.0f, 1.0, 300.0f},
                                           FillCase{1.0f, 2.0, 600.0f},
                                           // Full stays full.
                                           FillCase{1.0f, 5.0, 600.0f},
                                           // Game time: at half speed one real second fills a quarter.
                                           FillCase{0.5f, 1.0, 150.0f}));

}  // namespace
}  // namespace furrow
