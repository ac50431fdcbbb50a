#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/web/canvas_size.hpp"

namespace furrow {
namespace {

TEST(CanvasSize, AsSharpAsTheDeviceShowsWithinThePixelBudget) {
    struct Row {
        const char* name;
        Vec2 css;
        float ratio;
        Vec2 backing;
    };
    const Row rows[] = {
        // 2379x1071 at the full ratio, 2.8 times the budget: 1.56 pixels to a CSS pixel.
        {"6-inch phone", {915, 412}, 2.6f, {1431, 644}},
        {"small phone, within the budget at its full ratio", {640, 360}, 2.0f, {1280, 720}},
        {"desktop window", {1280, 720}, 1.0f, {1280, 720}},
        {"large desktop window: never coarser than the page", {1920, 1080}, 2.0f, {1920, 1080}},
        {"page zoomed out below one", {800, 450}, 0.5f, {800, 450}},
        {"a ratio the browser could not give", {800, 450}, std::numeric_limits<float>::quiet_NaN(), {800, 450}},
        {"not laid out yet", {0, 0}, 2.6f, {1, 1}},
    };
    for (const Row& r : rows) EXPECT_EQ(canvasBackingSize(r.css, r.ratio), r.backing) << r.name;
}

// Pages smaller than the budget; larger ones stay at one pixel to a CSS pixel (above).
TEST(CanvasSize, KeepsThePagesShapeAndItsBudget) {
    for (const Vec2 css : {Vec2{915, 412}, Vec2{844, 390}, Vec2{1024, 768}, Vec2{740, 360}, Vec2{1080, 810}}) {
        const Vec2 b = canvasBackingSize(css, 3.0f);
        EXPECT_LE(b.x * b.y, kCanvasPixelBudget * 1.01f) << css.x << "x" << css.y;
        EXPECT_NEAR(b.x / b.y, css.x / css.y, 0.01f) << css.x << "x" << css.y;
    }
}

}  // namespace
}  // namespace furrow
