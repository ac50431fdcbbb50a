/*
 * Builds a small canvas in a test world, has CanvasRenderer turn it into a list of quads and
 * inspects that list without drawing it. List order is drawing order, so a later quad lies over an
 * earlier one. Elements are recognised by colour, texture or the position of their first corner,
 * which ties the expected numbers to the rectangles set up in the fixture. The optional point
 * passed to draw is where the pointer is held down, and the tests change component data between
 * draws to see how the look follows.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_renderer.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// A 1280x720 canvas with one button (image and label), a slider and a hidden panel.
class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() {
        SceneObject canvas = t.create("Canvas");
        canvas.components()->canvas = CanvasData{};
        // Centred on 1280x720 with a size of 200x80, the button covers x 540..740 and y 320..400,
        // the numbers used throughout these tests.
        button = element("Button", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 80}});
        button.components()->image = ImageData{{0.2f, 0.4f, 1.0f, 1}, {}};
        button.components()->button = ButtonData{};
        // Anchored to its parent's opposite corners with no extra size, the label fills the
        // button.
        SceneObject label = element("Label", button, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        label.components()->text = UiTextData{"PLAY", {"DejaVuSans-Bold"}, {1, 1, 1, 1}, 30};
        slider = element("Slider", canvas, {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {300, 50}});
        slider.components()->slider = SliderData{0, 1, 0.0f, {}};
        // Created last and stretched over the whole canvas, the panel lies in front of the button
        // and slider once a test activates it.
        panel = element("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        panel.components()->image = ImageData{{0, 0, 0, 0.5f}, {}};
        panel.setActive(false);
        t.startScene();
    }
    SceneObject element(const std::string& name, SceneObject parent, RectData rect) {
        SceneObject o = t.create(name, parent);
        o.components()->rect = rect;
        return o;
    }
    QuadList draw(std::optional<Vec2> pressed = std::nullopt) {
        QuadList out;
        canvas.build(t.world(), {1280, 720}, pressed, out);
        return out;
    }
    // The first plain quad whose first corner is at `corner`.
    static const Quad2D* quadAt(const QuadList& quads, Vec2 corner) {
        // The pointer returned leads into the list passed in and is valid only as long as that
        // list.
        for (const Quad2D& q : quads)
            if (std::abs(q.corners[0].x - corner.x) < 0.01f && std::abs(q.corners[0].y - corner.y) < 0.01f) return &q;
        return nullptr;
    }

    // Members are initialised in the order declared, and fonts needs assets while canvas needs
    // both, so this order has to stay.
    test::TestWorld t;
    RenderAssets assets;
    FontCache fonts{assets.textures};
    CanvasRenderer canvas{assets, fonts};
    SceneObject button, slider, panel;
};

TEST_F(CanvasTest, AButtonIsARoundedPlateOfItsColourOnAShadow) {
    const QuadList quads = draw();
    const Color blue{0.2f, 0.4f, 1.0f, 1};
    // The bounds start inside out, so the first corner sets them. They are gathered over all blue
    // quads because the rounded plate may be cut into several.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    std::size_t firstPlate = quads.size(), lastShadow = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Quad2D& q = quads[i];
        // A shadow is recognised as a faint quad without red. The strict upper bound leaves out an
        // alpha of 0.5, the panel's.
        if (q.color.r == 0 && q.color.a > 0 && q.color.a < 0.5f) lastShadow = i;
        if (q.color != blue) continue;
        firstPlate = std::min(firstPlate, i);
        EXPECT_EQ(q.texture, assets.textures.resolve("ui/rounded"));
        for (const Vec2 c : q.corners)
            x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    // 640 - 100 and 360 - 40, then the same added: together the plate's quads fill the button's
    // rectangle exactly.
    EXPECT_FLOAT_EQ(x0, 540.0f);
    EXPECT_FLOAT_EQ(y0, 320.0f);
    EXPECT_FLOAT_EQ(x1, 740.0f);
    EXPECT_FLOAT_EQ(y1, 400.0f);
    EXPECT_LT(lastShadow, firstPlate);  // the shadow goes under the plate
    // A button with its own sprite draws that sprite, once, over its rect.
    button.components()->image->sprite.name = "lock";
    const QuadList withSprite = draw();
    const Quad2D* q = quadAt(withSprite, {540, 320});
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->texture, assets.textures.resolve("lock"));
    // Corner 2 is on the right-hand side, so this one quad spans the full width.
    EXPECT_FLOAT_EQ(q->corners[2].x, 740.0f);
}

TEST_F(CanvasTest, PressedAndDisabledButtonsLookDifferent) {
    // The list made by draw lives only to the end of this statement, so the colour is copied out
    // here. Keeping the pointer would leave it dangling.
    const Color normal = quadAt(draw(), {540, 320})->color;
    const Color pressed = quadAt(draw(Vec2{640, 360}), {540, 320})->color;
    EXPECT_LT(pressed.b, normal.b);
    EXPECT_EQ(quadAt(draw(Vec2{100, 700}), {540, 320})->color, normal);  // held elsewhere
    button.components()->button->interactable = false;
    // Held at the button's centre again, where an enabled button would look pressed. A disabled
    // one fades instead.
    const Color disabled = quadAt(draw(Vec2{640, 360}), {540, 320})->color;
    EXPECT_LT(disabled.a, normal.a);
    EXPECT_NE(disabled, pressed);
}

TEST_F(CanvasTest, TheChosenOptionKeepsItsColourInARingWithATick) {
    // The tick is a glyph of this font at 0.6 * 80 = 48 pixels, so without the font there is none
    // to look for.
    if (fonts.atlas("DejaVuSans-Bold", 48) == nullptr) GTEST_SKIP() << "DejaVuSans-Bold.ttf is not installed";
    const Color blue{0.2f, 0.4f, 1.0f, 1};
    button.components()->button->interactable = false;
    // The chosen look needs both flags: a choice that cannot be pressed. Either a press or the
    // disabled fade would change the blue checked below.
    button.components()->button->choice = true;
    const QuadList quads = draw(Vec2{640, 360});
    const Quad2D* plate = quadAt(quads, {540, 320});
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->color, blue) << "not greyed, not pressed";
    // The ring reaches 4 px beyond the plate on every side.
    const Quad2D* ring = quadAt(quads, {536, 316});
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->color, (Color{1, 1, 1, 0.95f}));
    // The tick: one glyph, 0.6 of the plate's height, in the square at its left end.
    const TextureId tickGlyphs = fonts.atlas("DejaVuSans-Bold", 48)->texture();
    // The label's glyphs come from the atlas for size 30, a different texture, so PLAY is not
    // counted here.
    int ticks = 0;
    for (const Quad2D& q : quads) {
        if (q.texture != tickGlyphs) continue;
        ++ticks;
        for (const Vec2 c : q.corners) {
            EXPECT_GE(c.x, 540.0f);
            // The square's side is the plate's height of 80. The limit of 628 leaves 8 px beyond
            // it.
            EXPECT_LE(c.x, 540.0f + 8.0f + 80.0f);
            EXPECT_GE(c.y, 320.0f);
            EXPECT_LE(c.y, 400.0f);
        }
    }
    EXPECT_EQ(ticks, 1);
    // Once it can be pressed again it is an ordinary button.
    button.components()->button->interactable = true;
    EXPECT_EQ(quadAt(draw(), {536, 316}), nullptr);
}

TEST_F(CanvasTest, APanelInFrontStopsTheButtonLookingPressed) {
    panel.setActive(true);
    // The pointer is over the button's centre, but the panel covers that point and is in front, so
    // the button keeps its plain colour.
    const QuadList quads = draw(Vec2{640, 360});
    EXPECT_EQ(quadAt(quads, {540, 320})->color, (Color{0.2f, 0.4f, 1.0f, 1}));
    EXPECT_EQ(quads.back().color, (Color{0, 0, 0, 0.5f}));  // the panel, drawn last
}

TEST_F(CanvasTest, LabelsDrawAsGlyphsInsideTheirButton) {
    if (fonts.atlas("DejaVuSans-Bold", 30) == nullptr) GTEST_SKIP() << "DejaVuSans-Bold.ttf is not installed";
    const QuadList quads = draw();
    const TextureId glyphs = fonts.atlas("DejaVuSans-Bold", 30)->texture();
    int count = 0;
    for (const Quad2D& q : quads) {
        if (q.texture != glyphs) continue;
        ++count;
        for (const Vec2 c : q.corners) {
            EXPECT_GE(c.x, 540.0f);
            EXPECT_LE(c.x, 740.0f);
            EXPECT_GE(c.y, 320.0f);
            EXPECT_LE(c.y, 400.0f);
        }
    }
    // One quad for each letter of PLAY.
    EXPECT_EQ(count, 4);
}

TEST_F(CanvasTest, TheSliderHandleMovesWithTheValue) {
    const TextureId circle = assets.textures.resolve("ui/circle");
    auto handleX = [&] {
        const QuadList quads = draw();
        // Searched from the back, so the circle drawn last is taken as the handle, and any circle
        // beneath it is passed over. The result is the middle of its top edge, or -1 when there is
        // none.
        for (auto it = quads.rbegin(); it != quads.rend(); ++it)
            if (it->texture == circle) return (it->corners[0].x + it->corners[1].x) * 0.5f;
        return -1.0f;
    };
    const float atMin = handleX();
    slider.components()->slider->value = 1.0f;
    const float atMax = handleX();
    slider.components()->slider->value = 5.0f;  // out of range draws at the end
    EXPECT_FLOAT_EQ(handleX(), atMax);
    // The handle stays inside the slider's rect: 40..340 across.
    EXPECT_NEAR(atMin, 40.0f + 25.0f, 0.01f);
    // The handle's centre stops 25 px short of either end, half the slider's height of 50, so it
    // travels from 65 to 315.
    EXPECT_NEAR(atMax, 340.0f - 25.0f, 0.01f);
}

TEST_F(CanvasTest, HiddenElementsDrawNothing) {
    // Counted before hiding anything, so that the zero below cannot come from a canvas that drew
    // nothing to begin with. The label disappears along with its parent button.
    const std::size_t shown = draw().size();
    button.setActive(false);
    slider.setActive(false);
    EXPECT_EQ(draw().size(), 0u);
    EXPECT_GT(shown, 0u);
}

}  // namespace
}  // namespace furrow
