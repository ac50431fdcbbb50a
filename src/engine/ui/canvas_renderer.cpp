/*
 * Turns a world's UI into a list of quads, appended back to front. build lays the nodes out for
 * the viewport, finds the pressed one, then calls drawNode for each in layout order, which picks a
 * tint and calls the draw methods for the components the node has. Shapes are computed in the
 * node's own units and go to the screen through node.toScreen; pixelScale converts lengths between
 * the two. m_texts keeps text layouts from one build to the next, and build drops those whose node
 * is no longer in the layout.
 */
#include "engine/ui/canvas_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/ui/minimap_drawer.hpp"
#include "engine/ui/text_placement.hpp"

namespace furrow {

namespace {

constexpr Color kDefaultButton{0.98f, 0.72f, 0.16f, 1};
// The thickest a slider is drawn, in its own units.
constexpr float kSliderLook = 50.0f;

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A quad covering part of a node's rect, given in fractions (0..1, y up) of its width and height.
Quad2D part(const UiNode& node, Vec2 from, Vec2 to, Color color, TextureId texture, Vec2 uv0 = {0, 0},
            Vec2 uv1 = {1, 1}) {
    // Fractions run up the rect while texture v runs down, so uv0 lands on the top left corner, at
    // (from.x, to.y).
    const LocalRect& r = node.rect;
    const Vec2 s = r.size();
    auto at = [&](float fx, float fy) { return node.toScreen.apply({r.min.x + s.x * fx, r.min.y + s.y * fy}); };
    Quad2D q;
    q.corners = {at(from.x, to.y), at(to.x, to.y), at(to.x, from.y), at(from.x, from.y)};
    q.uvs = {uv0, Vec2{uv1.x, uv0.y}, uv1, Vec2{uv0.x, uv1.y}};
    q.color = color;
    q.texture = texture;
    return q;
}

// A quad in a node's own space (units, y up).
Quad2D localQuad(const UiNode& node, Vec2 min, Vec2 max, Color color, TextureId texture, Vec2 uv0 = {0, 0},
                 Vec2 uv1 = {1, 1}) {
    Quad2D q;
    q.corners = {node.toScreen.apply({min.x, max.y}), node.toScreen.apply(max), node.toScreen.apply({max.x, min.y}),
                 node.toScreen.apply(min)};
    q.uvs = {uv0, Vec2{uv1.x, uv0.y}, uv1, Vec2{uv0.x, uv1.y}};
    q.color = color;
    q.texture = texture;
    return q;
}

// Nine pieces: corners keep their size in screen pixels, edges and middle stretch.
void nineSlice(const UiNode& node, Vec2 min, Vec2 max, Color color, TextureId texture, const TextureEntry& entry,
               float borderPixels, QuadList& out) {
    const float scale = node.pixelScale();
    const Vec2 size = max - min;
    // A zero scale would divide by zero, so the border then vanishes and only the middle piece is
    // drawn.
    float b = scale > 0.0f ? borderPixels / scale : 0.0f;  // in node units
    // Two borders must fit in each direction: on a node 20 units wide a border of 14 becomes 10,
    // and the middle column, now empty, is skipped below.
    b = std::min({b, size.x * 0.5f, size.y * 0.5f});
    const float bu = static_cast<float>(entry.options.border) / static_cast<float>(std::max(entry.image.width, 1));
    const float bv = static_cast<float>(entry.options.border) / static_cast<float>(std::max(entry.image.height, 1));
    const float xs[4] = {min.x, min.x + b, max.x - b, max.x};
    const float ys[4] = {max.y, max.y - b, min.y + b, min.y};  // top to bottom
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {0, bv, 1 - bv, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
            Quad2D q = localQuad(node, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j]}, color, texture, {us[i], vs[j]},
                                 {us[i + 1], vs[j + 1]});
            out.push_back(q);
        }
}

}  // namespace

// For a button 100 units high the square is 60 on a side, 12 from the left edge and 20 from the
// bottom; the width plays no part.
LocalRect chosenTick(const LocalRect& button) {
    const float h = button.size().y;
    const float side = h * 0.6f;
    const float left = button.min.x + h * 0.12f;
    const float bottom = button.min.y + (h - side) * 0.5f;
    return {{left, bottom}, {left + side, bottom + side}};
}

CanvasRenderer::CanvasRenderer(RenderAssets& assets, FontCache& fonts)
    : m_assets(assets),
      m_fonts(fonts),
      m_rounded(assets.textures.resolve("ui/rounded")),
      m_circle(assets.textures.resolve("ui/circle")) {}

void CanvasRenderer::appendOverlay(Engine& engine, Vec2 viewport, QuadList& out) {
    const InputState& in = engine.input();
    std::optional<Vec2> pressed;
    // pressed stays empty while the button is up, so build then tests no hit and tints nothing as
    // pressed.
    if (in.mouseHeld[0]) pressed = in.pointer;
    build(engine.world(), viewport, pressed, out, in.focus);
}

void CanvasRenderer::build(World& world, Vec2 viewport, const std::optional<Vec2>& pressed, QuadList& out,
                           ObjectId focus) {
    m_layout.build(world, viewport);
    const SceneObject pressedTarget = pressed ? m_layout.hitTest(world, *pressed) : SceneObject{};
    const std::vector<UiNode>& nodes = m_layout.nodes();
    std::size_t canvasStart = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // nodes[canvasStart] is the first node of the current run, and its id is what the extras
        // get. With canvases A A A B B it is 0, then 3, and the extras run after nodes 2 and 4.
        if (nodes[i].canvas != nodes[canvasStart].canvas) canvasStart = i;
        drawNode(world, nodes[i], pressedTarget, focus, out);
        // Each root canvas heads its own run of nodes; its extras go at the end of the run.
        const bool lastOfCanvas = i + 1 == nodes.size() || nodes[i + 1].canvas != nodes[i].canvas;
        if (lastOfCanvas)
            for (CanvasExtras* e : m_extras) e->afterCanvas(world, nodes[canvasStart].id, viewport, out);
    }
    // Layouts of texts that went away are dropped.
    std::erase_if(m_texts, [&](const auto& kv) {
        // Undoes the key made in drawText: index in the high 32 bits, generation in the low ones.
        const ObjectId id{static_cast<std::uint32_t>(kv.first >> 32), static_cast<std::uint32_t>(kv.first)};
        return m_layout.find(id) == nullptr;
    });
}

void CanvasRenderer::drawNode(World& world, const UiNode& node, const SceneObject& pressedTarget, ObjectId focus,
                              QuadList& out) {
    const Components* c = world.readComponents(node.id);
    if (c == nullptr) return;
    if (c->button && node.id == focus) drawFocusRing(node, out);
    Color tint = m_look.normal;
    // A button that is not interactable but is marked as a choice counts as chosen; it keeps the
    // normal tint and is not dimmed like other disabled ones.
    const bool chosen = c->button && !c->button->interactable && c->button->choice;
    if (c->button && !chosen) {
        if (!c->button->interactable)
            tint = m_look.disabled;
        else if (pressedTarget && pressedTarget.id() == node.id)
            tint = m_look.pressed;
    }
    if (c->button && (!c->image || c->image->sprite.name.empty())) {
        // A button without a sprite of its own gets the default look: a rounded plate on a soft shadow.
        const Color plate = times(c->image ? c->image->color : kDefaultButton, tint);
        if (chosen)
            drawChosen(node, plate, out);
        else
            drawPlate(node, plate, out);
    } else if (c->image) {
        drawImage(node, *c->image, tint, out);
    }
    if (c->minimap) drawMinimap(world, node, *c->minimap, m_circle, out);
    if (c->slider) drawSlider(node, *c->slider, c->image.has_value(), out);
    if (c->text) drawText(node, *c->text, out);
}

void CanvasRenderer::drawPlate(const UiNode& node, Color color, QuadList& out) const {
    if (color.a <= 0.0f) return;
    const TextureEntry& e = m_assets.textures.get(m_rounded);
    const Vec2 size = node.rect.size();
    // The radius is 14 units at most and 0.3 of the shorter side on small plates: 200 by 30 gives
    // 9. It is turned into pixels because nineSlice takes its border in pixels.
    const float radius = std::min(14.0f, std::min(size.x, size.y) * 0.3f) * node.pixelScale();
    const Vec2 drop{0, -4};
    // The shadow is the same plate 4 units lower, and its alpha follows the plate's, so a faded
    // plate does not keep a full shadow.
    nineSlice(node, node.rect.min + drop, node.rect.max + drop, {0, 0, 0, 0.22f * color.a}, m_rounded, e, radius, out);
    nineSlice(node, node.rect.min, node.rect.max, color, m_rounded, e, radius, out);
}

void CanvasRenderer::drawChosen(const UiNode& node, Color plate, QuadList& out) {
    const TextureEntry& e = m_assets.textures.get(m_rounded);
    const float scale = node.pixelScale();
    const Vec2 size = node.rect.size();
    const float radius = std::min(14.0f, std::min(size.x, size.y) * 0.3f) * scale;
    // 4 screen pixels in node units, so the ring looks equally wide whatever the scale; at scale 2
    // it is 2 units.
    const float ringUnits = scale > 0.0f ? 4.0f / scale : 0.0f;
    const Vec2 ring{ringUnits, ringUnits};
    nineSlice(node, node.rect.min - ring, node.rect.max + ring, m_look.chosenRing, m_rounded, e, radius + 4.0f, out);
    drawPlate(node, plate, out);
    // The tick fills its square: letters as large as the square is high.
    const LocalRect box = chosenTick(node.rect);
    const float wanted = box.size().y * scale;
    // This also returns at a zero scale, before the divisions by scale below.
    if (wanted < 1.0f) return;
    const FontAtlas* font = m_fonts.atlas("DejaVuSans-Bold", std::max(4, static_cast<int>(std::lround(wanted))));
    if (font == nullptr) return;
    // The size asked of the atlas is a whole number of at least 4, so the glyphs are scaled to the
    // exact height: 30.4 wanted from a 30 pixel atlas gives 1.013.
    const float glyphScale = wanted / static_cast<float>(font->pixelSize());
    const TextLayout tick = layoutText(*font, "\u2713", {wanted, wanted}, glyphScale);
    // The layout is in pixels with y down from the box's top left corner; this maps it to node
    // units with y up, so at scale 2 a point 10 pixels down lies 5 units below box.max.y.
    const Affine2 boxToNode{1.0f / scale, 0, 0, -1.0f / scale, box.min.x, box.max.y};
    appendText(tick, m_look.tick, node.toScreen * boxToNode, out);
}

void CanvasRenderer::drawFocusRing(const UiNode& node, QuadList& out) const {
    // A rounded plate a little larger than the button, which then covers all but its rim.
    const TextureEntry& e = m_assets.textures.get(m_rounded);
    const float scale = node.pixelScale();
    const float grow = scale > 0.0f ? m_look.focusRingPixels / scale : 0.0f;
    const Vec2 size = node.rect.size();
    const float radius = (std::min(14.0f, std::min(size.x, size.y) * 0.3f) + grow) * scale;
    nineSlice(node, node.rect.min - Vec2{grow, grow}, node.rect.max + Vec2{grow, grow}, m_look.focusRing, m_rounded, e,
              radius, out);
}

void CanvasRenderer::drawImage(const UiNode& node, const ImageData& image, Color tint, QuadList& out) const {
    const Color color = times(image.color, tint);
    if (color.a <= 0.0f) return;
    // An empty name resolves to plain white, so an image without a sprite becomes a rectangle of
    // its colour.
    const TextureId tex = m_assets.textures.resolve(image.sprite.name);
    const TextureEntry& e = m_assets.textures.get(tex);
    if (e.options.border > 0) {
        // The sprite's border is drawn at its own size in reference units.
        const float canvasUnitsToPixels = node.pixelScale();
        nineSlice(node, node.rect.min, node.rect.max, color, tex, e,
                  static_cast<float>(e.options.border) * canvasUnitsToPixels, out);
        return;
    }
    out.push_back(part(node, {0, 0}, {1, 1}, color, tex));
}

void CanvasRenderer::drawSlider(const UiNode& node, const SliderData& slider, bool hasImage, QuadList& out) const {
    const Vec2 size = node.rect.size();
    const bool vertical = size.y > size.x;
    const float range = slider.maxValue - slider.minValue;
    // An empty range gives 0 rather than a division by zero. A reversed range works too: from 10
    // down to 0, a value of 5 gives (5 - 10) / -10 = 0.5.
    const float t = range != 0.0f ? std::clamp((slider.value - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
    // A slider made tall for a finger to hit keeps a slim look.
    const float thickness = std::min(vertical ? size.x : size.y, kSliderLook);
    const float track = thickness * 0.35f;
    const float handle = thickness;
    const TextureEntry& rounded = m_assets.textures.get(m_rounded);
    const Vec2 lo = node.rect.min, hi = node.rect.max;
    const Vec2 mid = (lo + hi) * 0.5f;
    // The track runs inside half a handle from each end, so the handle never leaves the rect.
    Vec2 a, b;
    if (vertical)
        a = {mid.x, lo.y + handle * 0.5f}, b = {mid.x, hi.y - handle * 0.5f};
    else
        a = {lo.x + handle * 0.5f, mid.y}, b = {hi.x - handle * 0.5f, mid.y};
    // A 400 by 80 slider has a 50 unit handle and runs from 25 to 375 along its length, so t = 0.5
    // puts the handle at 200.
    const Vec2 at = a + (b - a) * t;
    const Vec2 half = vertical ? Vec2{track * 0.5f, 0} : Vec2{0, track * 0.5f};
    // half gives the track its thickness and ext lengthens it by the same amount at both ends, so
    // that the rounded caps are centred on a and b.
    const Vec2 ext = vertical ? Vec2{0, track * 0.5f} : Vec2{track * 0.5f, 0};
    const float corner = track * 0.5f * node.pixelScale();
    if (!hasImage)
        nineSlice(node, a - half - ext, b + half + ext, {0.1f, 0.1f, 0.12f, 0.55f}, m_rounded, rounded, corner, out);
    nineSlice(node, a - half - ext, at + half + ext, {0.98f, 0.76f, 0.18f, 1}, m_rounded, rounded, corner, out);
    const Vec2 r{handle * 0.5f, handle * 0.5f};
    out.push_back(localQuad(node, at - r, at + r, {0.15f, 0.15f, 0.15f, 0.35f}, m_circle));
    const Vec2 inner{handle * 0.42f, handle * 0.42f};
    out.push_back(localQuad(node, at - inner, at + inner, {1, 1, 1, 1}, m_circle));
}

void CanvasRenderer::drawText(const UiNode& node, const UiTextData& text, QuadList& out) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const std::optional<TextPlacement> p = placeText(node, text);
    if (!p) return;
    const FontAtlas* font = m_fonts.atlas(text.font.name, p->atlasPixels);
    if (font == nullptr) return;
    // The generation is part of the key, so an object that reuses a slot does not get the old
    // one's layout.
    const std::uint64_t key = (static_cast<std::uint64_t>(node.id.index) << 32) | node.id.generation;
    CachedText& cached = m_texts[key];
    // The colour and the transform to the screen are applied when the quads are appended, so a
    // text that only moves or changes colour keeps its layout.
    if (cached.text != text.text || cached.font != text.font.name || cached.pixels != p->atlasPixels ||
        cached.box != p->box) {
        const float glyphScale = p->pixels / static_cast<float>(font->pixelSize());
        cached = {text.text, text.font.name, p->atlasPixels, p->box, layoutText(*font, text.text, p->box, glyphScale)};
    }
    appendText(cached.layout, text.color, p->boxToScreen, out);
}

}  // namespace furrow
