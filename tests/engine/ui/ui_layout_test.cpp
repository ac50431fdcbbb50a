#include <gtest/gtest.h>

#include "engine/ui/ui_layout.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// A canvas on a 1920x1080 screen (scale 1.5) holding a button with a label, and a panel that can
// be shown in front of it.
class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        canvas = t.create("Canvas");
        canvas.components()->canvas = CanvasData{};
        button = element("Button", canvas, {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 80}});
        button.components()->image = ImageData{};
        button.components()->button = ButtonData{};
        label = element("Label", button, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        label.components()->text = UiTextData{"GO", {}, {}, 30};
        panel = element("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        panel.components()->image = ImageData{};
        panel.setActive(false);
    }
    SceneObject element(const std::string& name, SceneObject parent, RectData rect) {
        SceneObject o = t.create(name, parent);
        o.components()->rect = rect;
        return o;
    }
    void build() { layout.build(t.world(), {1920, 1080}); }

    test::TestWorld t;
    SceneObject canvas, button, label, panel;
    UiLayout layout;
};

TEST_F(LayoutTest, ElementsLandInScreenPixels) {
    build();
    const UiNode* n = layout.find(button.id());
    ASSERT_NE(n, nullptr);
    const auto c = n->corners();
    EXPECT_NEAR(c[0].x, 30.0f, 1e-3f);  // 20 reference units in from the left, times 1.5
    EXPECT_NEAR(c[0].y, 30.0f, 1e-3f);  // and down from the top
    EXPECT_NEAR(c[2].x, 330.0f, 1e-3f);
    EXPECT_NEAR(c[2].y, 150.0f, 1e-3f);
    EXPECT_NEAR(n->pixelScale(), 1.5f, 1e-5f);
    EXPECT_EQ(layout.find(panel.id()), nullptr);  // inactive
}

TEST_F(LayoutTest, PressesReachTheButtonThroughItsLabelUnlessAPanelIsInFront) {
    build();
    EXPECT_EQ(layout.hitTest(t.world(), {100, 100}), button);  // on the label
    EXPECT_EQ(layout.hitTest(t.world(), {320, 145}), button);  // near the button's far corner
    EXPECT_FALSE(layout.hitTest(t.world(), {1000, 600}));      // nothing there
    panel.setActive(true);
    build();
    EXPECT_FALSE(layout.hitTest(t.world(), {100, 100}));
}

TEST_F(LayoutTest, LaterCanvasesAndHigherSortOrdersDrawOnTop) {
    SceneObject front = t.create("Front");
    front.components()->canvas = CanvasData{{1280, 720}, 5};
    SceneObject cover = element("Cover", front, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    cover.components()->image = ImageData{};
    // Sort order decides, not scene order: the first canvas, at 9, draws over the later one at 5.
    canvas.components()->canvas->sortOrder = 9;
    build();
    const auto& nodes = layout.nodes();
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front().id, front.id());
    EXPECT_EQ(layout.hitTest(t.world(), {100, 100}), button);  // sort order 9 is in front of 5
    canvas.components()->canvas->sortOrder = 0;
    build();
    EXPECT_FALSE(layout.hitTest(t.world(), {100, 100}));
}

TEST_F(LayoutTest, APressOnADisabledButtonIsStillTakenByIt) {
    button.components()->button->interactable = false;
    build();
    EXPECT_EQ(layout.hitTest(t.world(), {100, 100}), button);
}

TEST_F(LayoutTest, SliderValueFollowsThePointerAlongItsLength) {
    SceneObject wide = element("Wide", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 40}});
    SceneObject tall = element("Tall", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 400}});
    build();
    const SliderData s{-1, 1, 0, {}};
    const UiNode& w = *layout.find(wide.id());
    // 400 reference units across the middle of the screen: 660..1260 pixels.
    EXPECT_NEAR(sliderValueAt(w, s, {660, 540}), -1.0f, 1e-4f);
    EXPECT_NEAR(sliderValueAt(w, s, {960, 540}), 0.0f, 1e-4f);
    EXPECT_NEAR(sliderValueAt(w, s, {1110, 10}), 0.5f, 1e-4f);
    EXPECT_NEAR(sliderValueAt(w, s, {5000, 540}), 1.0f, 1e-4f);
    const UiNode& v = *layout.find(tall.id());
    EXPECT_NEAR(sliderValueAt(v, s, {960, 240}), 1.0f, 1e-4f);  // top of a tall slider is its maximum
    EXPECT_NEAR(sliderValueAt(v, s, {960, 840}), -1.0f, 1e-4f);
}

}  // namespace
}  // namespace furrow
