#include <gtest/gtest.h>

#include "engine/ui/rect_layout.hpp"

namespace furrow {
namespace {

struct PlaceCase {
    const char* what;
    RectData rect;
    Vec2 min;  // expected corners in the parent's space
    Vec2 max;
};

class PlaceRect : public ::testing::TestWithParam<PlaceCase> {};

// Parent: 400 x 200 with its origin at its bottom-left.
TEST_P(PlaceRect, CornersLandInTheParent) {
    const LocalRect parent{{0, 0}, {400, 200}};
    const RectPlacement p = placeRect(parent, GetParam().rect);
    const Vec2 lo = p.toParent.apply(p.rect.min), hi = p.toParent.apply(p.rect.max);
    EXPECT_NEAR(lo.x, GetParam().min.x, 1e-4f);
    EXPECT_NEAR(lo.y, GetParam().min.y, 1e-4f);
    EXPECT_NEAR(hi.x, GetParam().max.x, 1e-4f);
    EXPECT_NEAR(hi.y, GetParam().max.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceRect,
    ::testing::Values(
        PlaceCase{"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50}}, {150, 75}, {250, 125}},
        PlaceCase{"moved", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}}, {160, 55}, {260, 105}},
        PlaceCase{"fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, {0, 0}, {400, 200}},
        PlaceCase{"margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -20}}, {20, 10}, {380, 190}},
        PlaceCase{"topRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}}, {310, 150}, {390, 190}},
        PlaceCase{"bottomStrip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}}, {0, 5}, {400, 35}},
        PlaceCase{"pivotBottomLeft", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {100, 50}}, {200, 100}, {300, 150}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PlaceRect, TurnsAndScalesAboutThePivot) {
    const LocalRect parent{{0, 0}, {400, 200}};
    const RectData r{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50}};
    const RectPlacement turned = placeRect(parent, r, Quat::euler(0, 0, 90));
    // A quarter turn anticlockwise takes the right edge's midpoint to above the centre.
    const Vec2 right = turned.toParent.apply({50, 0});
    EXPECT_NEAR(right.x, 200.0f, 1e-3f);
    EXPECT_NEAR(right.y, 150.0f, 1e-3f);
    const RectPlacement scaled = placeRect(parent, r, {}, {2, 0.5f, 1});
    const Vec2 corner = scaled.toParent.apply(scaled.rect.max);
    EXPECT_NEAR(corner.x, 300.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 112.5f, 1e-3f);
    EXPECT_NEAR(scaled.toParent.inverse().apply(corner).x, 50.0f, 1e-3f);
}

TEST(CanvasScale, KeepsTheWholeReferenceOnScreen) {
    EXPECT_FLOAT_EQ(canvasScale({1280, 720}, {1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(canvasScale({1920, 1080}, {1280, 720}), 1.5f);
    EXPECT_FLOAT_EQ(canvasScale({640, 1440}, {1280, 720}), 0.5f);   // half as wide, twice as tall
    EXPECT_FLOAT_EQ(canvasScale({2400, 1080}, {1280, 720}), 1.5f);  // wider: more room at the sides
    EXPECT_FLOAT_EQ(canvasScale({1024, 768}, {1280, 720}), 0.8f);   // 4:3: more room above and below
    EXPECT_FLOAT_EQ(canvasScale({0, 720}, {1280, 720}), 1.0f);
    // Canvas space is y up from the bottom-left; the screen is y down from the top-left.
    const Affine2 m = canvasToScreen({1920, 1080}, 1.5f);
    const Vec2 topLeft = m.apply({0, 720});
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 0.0f);
    EXPECT_FLOAT_EQ(canvasRect({1920, 1080}, 1.5f).max.x, 1280.0f);
}

}  // namespace
}  // namespace furrow
