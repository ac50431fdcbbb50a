#include <gtest/gtest.h>

#include "engine/render/scene_scale.hpp"

namespace furrow {
namespace {

// Feeds `frames` frames of `seconds` each; returns the scale after them.
float run(SceneScale& s, double seconds, std::size_t frames) {
    float scale = s.scale();
    for (std::size_t i = 0; i < frames; ++i) scale = s.frame(seconds);
    return scale;
}

constexpr double kBudget = 1.0 / 30.0;

TEST(SceneScale, StepsDownOneLevelPerWindowOfSlowFramesAndStopsAtTheLast) {
    SceneScale s(kBudget);
    EXPECT_EQ(s.scale(), 1.0f);
    EXPECT_EQ(run(s, 0.08, SceneScale::kWindow - 1), 1.0f) << "decided before a whole window";
    EXPECT_EQ(run(s, 0.08, 1), 0.75f);
    EXPECT_EQ(run(s, 0.08, SceneScale::kWindow), 0.5f);
    EXPECT_EQ(run(s, 0.08, 5 * SceneScale::kWindow), 0.5f);
}

TEST(SceneScale, FastFramesAtFullScaleStayThere) {
    SceneScale s(kBudget);
    EXPECT_EQ(run(s, 1.0 / 60.0, 10 * SceneScale::kWindow), 1.0f);
}

// A frame just inside the budget at a smaller scale would not fit at the larger one: going up
// and at once down again would flicker between the two.
TEST(SceneScale, GoesBackUpOnlyWhenTheLargerSceneWouldFit) {
    struct Case {
        double seconds;
        float expected;
    };
    for (const Case c : {Case{0.030, 0.75f}, Case{0.020, 0.75f}, Case{1.0 / 60.0, 1.0f}, Case{0.010, 1.0f}}) {
        SceneScale s(kBudget);
        ASSERT_EQ(run(s, 0.05, SceneScale::kWindow), 0.75f);
        EXPECT_EQ(run(s, c.seconds, SceneScale::kWindow), c.expected) << c.seconds << " s a frame";
    }
}

// A load's slow frames step the scene down; once it runs comfortably, the larger scene is tried,
// kept when it holds, and left again at once when it does not, with a longer wait each time.
TEST(SceneScale, TriesTheLargerSceneAfterComfortableFramesAndBacksOffWhenItIsTooSlow) {
    const std::size_t w = SceneScale::kWindow;
    {
        SceneScale s(kBudget);
        ASSERT_EQ(run(s, 0.08, w), 0.75f);  // the load
        EXPECT_EQ(run(s, 0.021, (SceneScale::kFirstTry - 1) * w), 0.75f) << "tried before its wait";
        EXPECT_EQ(run(s, 0.021, w), 1.0f);
        EXPECT_EQ(run(s, 0.022, 10 * w), 1.0f) << "a try that holds is kept";
    }
    {
        SceneScale s(kBudget);
        ASSERT_EQ(run(s, 0.08, w), 0.75f);
        ASSERT_EQ(run(s, 0.021, SceneScale::kFirstTry * w), 1.0f);
        EXPECT_EQ(run(s, 0.036, w), 0.75f) << "a try that proves too slow is left after one window";
        EXPECT_EQ(run(s, 0.021, (2 * SceneScale::kFirstTry - 1) * w), 0.75f) << "the next try waits twice as long";
        EXPECT_EQ(run(s, 0.021, w), 1.0f);
    }
    {
        SceneScale s(kBudget);  // just inside the budget: never comfortable, never tried
        ASSERT_EQ(run(s, 0.08, w), 0.75f);
        EXPECT_EQ(run(s, 0.030, 40 * w), 0.75f);
    }
}

TEST(SceneScale, LongPausesAreNotFrames) {
    SceneScale s(kBudget);
    EXPECT_EQ(run(s, 3.0, 5 * SceneScale::kWindow), 1.0f) << "a hidden page's gaps counted as slow frames";
    EXPECT_EQ(run(s, 0.0, 5 * SceneScale::kWindow), 1.0f);
    // Pauses between slow frames neither count nor reset the window.
    for (std::size_t i = 0; i + 1 < SceneScale::kWindow; ++i) {
        s.frame(0.08);
        s.frame(2.0);
    }
    EXPECT_EQ(s.frame(0.08), 0.75f);
}

}  // namespace
}  // namespace furrow
