/*
 * Checks how overlayRuns sorts textured quads into runs: it fills runOf with a run index for each
 * quad and runTextures with the texture of each run. One test compares runOf with hand-worked
 * tables, the other feeds in seeded random quads and checks rules that hold for whatever grouping
 * comes out. Both take a higher index as drawn later, so a quad may not land in an earlier run
 * than one it covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/render/overlay_runs.hpp"

namespace furrow {
namespace {

// Entry i of quads, textures and expected belongs to the same quad; expected holds its run index.
struct RunCase {
    const char* what;
    std::vector<Quad2D> quads;
    std::vector<std::uint32_t> textures;
    std::vector<std::uint32_t> expected;
};

Quad2D box(float x0, float y0, float x1, float y1) { return rectQuad(x0, y0, x1, y1, {1, 1, 1, 1}); }

TEST(OverlayRuns, QuadsJoinAnEarlierRunOnlyPastEverythingTheyCover) {
    // In the last case the fourth quad covers nothing and joins run 1, but the fifth lies over the
    // third, in run 2, so it cannot go back to run 1 and opens run 3.
    const RunCase cases[] = {
        {"two panels with their labels: one run of panels, one of labels",
         {box(0, 0, 100, 50), box(10, 10, 90, 40), box(200, 0, 300, 50), box(210, 10, 290, 40)},
         {1, 2, 1, 2},
         {0, 1, 0, 1}},
        {"a quad over one of another texture stays after it",
         {box(0, 0, 100, 100), box(20, 20, 80, 80), box(40, 40, 60, 60)},
         {1, 2, 1},
         {0, 1, 2}},
        {"quads that only touch along an edge do not cover each other",
         {box(0, 0, 10, 10), box(10, 0, 20, 10), box(20, 0, 30, 10)},
         {1, 2, 1},
         {0, 1, 0}},
        {"a later run of the texture is joined when an earlier one is covered",
         {box(0, 0, 10, 10), box(0, 0, 10, 10), box(0, 0, 10, 10), box(50, 50, 60, 60), box(0, 0, 10, 10)},
         {1, 2, 1, 2, 2},
         {0, 1, 2, 1, 3}},
    };
    for (const RunCase& c : cases) {
        std::vector<std::uint32_t> runOf, runTextures;
        overlayRuns(c.quads, c.textures, runOf, runTextures);
        EXPECT_EQ(runOf, c.expected) << c.what;
        for (std::size_t i = 0; i < runOf.size(); ++i) EXPECT_EQ(runTextures[runOf[i]], c.textures[i]) << c.what;
    }
}

// Whatever the quads, any two that overlap are drawn in their order, and no more runs are made
// than the order had changes of texture.
TEST(OverlayRuns, OverlappingQuadsKeepTheirOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, 300.0f), size(5.0f, 80.0f), angle(0.0f, 6.3f);
    for (int round = 0; round < 50; ++round) {
        std::vector<Quad2D> quads;
        std::vector<std::uint32_t> textures;
        std::size_t changes = 0;
        for (int i = 0; i < 60; ++i) {
            const float x = at(random), y = at(random), w = size(random), h = size(random);
            Quad2D q = box(x, y, x + w, y + h);
            if (i % 5 == 0) {  // some turned, as the steering wheel is
                const float a = angle(random);
                // Turns the quad about its corner (x, y). Both sums read the old c, since the
                // braces are evaluated before the assignment.
                for (Vec2& c : q.corners)
                    c = {x + (c.x - x) * std::cos(a) - (c.y - y) * std::sin(a),
                         y + (c.x - x) * std::sin(a) + (c.y - y) * std::cos(a)};
            }
            quads.push_back(q);
            textures.push_back(static_cast<std::uint32_t>(random() % 4));
            if (i > 0 && textures[i] != textures[i - 1]) ++changes;
        }
        std::vector<std::uint32_t> runOf, runTextures;
        overlayRuns(quads, textures, runOf, runTextures);
        // Drawing in the given order takes changes + 1 runs: textures 1, 1, 2, 1 change twice and
        // make three.
        EXPECT_LE(runTextures.size(), changes + 1);
        const auto bounds = [&](std::size_t i, int axis, bool high) {
            float v = high ? -1e9f : 1e9f;
            for (const Vec2& c : quads[i].corners)
                v = high ? std::max(v, axis ? c.y : c.x) : std::min(v, axis ? c.y : c.x);
            return v;
        };
        for (std::size_t i = 0; i < quads.size(); ++i)
            for (std::size_t j = i + 1; j < quads.size(); ++j) {
                // Compares axis-aligned bounds, so a turned quad counts with its whole enclosing
                // box. The strict comparisons leave out quads that only touch.
                const bool overlap =
                    bounds(i, 0, false) < bounds(j, 0, true) && bounds(j, 0, false) < bounds(i, 0, true) &&
                    bounds(i, 1, false) < bounds(j, 1, true) && bounds(j, 1, false) < bounds(i, 1, true);
                if (overlap) {
                    ASSERT_LE(runOf[i], runOf[j]) << "round " << round << ", quads " << i << " and " << j;
                }
            }
    }
}

}  // namespace
}  // namespace furrow
