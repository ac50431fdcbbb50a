#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_assets.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/ui_layout.hpp"

namespace furrow {

// Tints that show a button's state, multiplied into its image's colour.
struct ButtonLook {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.6f, 0.6f, 0.6f, 0.55f};
    // A chosen option keeps its colour, inside a light ring and with a tick.
    Color chosenRing{1, 1, 1, 0.95f};
    Color tick{1, 1, 1, 1};
    // The ring round the button the keys' or controller's focus rests on.
    Color focusRing{1.0f, 0.97f, 0.85f, 1};
    float focusRingPixels = 6.0f;
};

// Where a chosen option's tick is drawn: a square at the left end of its plate, clear of a
// centred label, in the button's own space.
[[nodiscard]] LocalRect chosenTick(const LocalRect& button);

// Drawing that belongs to one canvas and goes right after its elements (the driving controls
// after their canvas), so that later canvases still cover it.
class CanvasExtras {
public:
    virtual ~CanvasExtras() = default;
    virtual void afterCanvas(World& world, ObjectId canvas, Vec2 screen, QuadList& out) = 0;
};

// Draws the game's canvases: images, texts, buttons and sliders, laid out for the screen.
// A button with no sprite of its own is a rounded plate of its image's colour on a soft shadow;
// a slider draws its track, fill and handle.
class CanvasRenderer final : public OverlaySource {
public:
    CanvasRenderer(RenderAssets& assets, FontCache& fonts);

    void appendOverlay(Engine& engine, Vec2 viewport, QuadList& out) override;
    // The canvases and a pointer: `pressed` is where a held press is, if one is; `focus` the
    // button that gets the focus ring.
    void build(World& world, Vec2 viewport, const std::optional<Vec2>& pressed, QuadList& out, ObjectId focus = {});
    // The layout the last frame was drawn with.
    [[nodiscard]] const UiLayout& layout() const { return m_layout; }
    void addExtras(CanvasExtras& extras) { m_extras.push_back(&extras); }

private:
    struct CachedText {
        std::string text;
        std::string font;
        int pixels = 0;
        Vec2 box;
        TextLayout layout;
    };

    void drawNode(World& world, const UiNode& node, const SceneObject& pressedTarget, ObjectId focus, QuadList& out);
    void drawFocusRing(const UiNode& node, QuadList& out) const;
    void drawPlate(const UiNode& node, Color color, QuadList& out) const;
    void drawChosen(const UiNode& node, Color plate, QuadList& out);
    void drawImage(const UiNode& node, const ImageData& image, Color tint, QuadList& out) const;
    void drawSlider(const UiNode& node, const SliderData& slider, bool hasImage, QuadList& out) const;
    void drawText(const UiNode& node, const UiTextData& text, QuadList& out);

    RenderAssets& m_assets;
    FontCache& m_fonts;
    UiLayout m_layout;
    ButtonLook m_look;
    TextureId m_rounded;
    TextureId m_circle;
    std::unordered_map<std::uint64_t, CachedText> m_texts;
    std::vector<CanvasExtras*> m_extras;
};

}  // namespace furrow
