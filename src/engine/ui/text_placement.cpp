/*
 * Works out the size and place of a UI text on screen, and the bounds of its letters. measureText
 * builds on placeText, lays the text out in the same box and carries the glyph corners through the
 * same transform.
 */
#include "engine/ui/text_placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace furrow {

std::optional<TextPlacement> placeText(const UiNode& node, const UiTextData& text) {
    const float scale = node.pixelScale();
    const float wanted = text.fontSize * scale;
    // This also stops a zero scale before the divisions by it below.
    if (wanted < 1.0f) return std::nullopt;
    TextPlacement p;
    p.pixels = wanted;
    // The atlas size is whole and at least 4, while `pixels` keeps its fraction; measureText makes
    // up the difference with a scale factor.
    p.atlasPixels = std::max(4, static_cast<int>(std::lround(wanted)));
    p.box = node.rect.size() * scale;
    // Box pixels (origin top-left, y down) to the node's space, then to the screen.
    const Affine2 boxToNode{1.0f / scale, 0, 0, -1.0f / scale, node.rect.min.x, node.rect.max.y};
    p.boxToScreen = node.toScreen * boxToNode;
    return p;
}

std::optional<TextInk> measureText(FontCache& fonts, const UiNode& node, const UiTextData& text) {
    if (text.text.empty()) return std::nullopt;
    const std::optional<TextPlacement> p = placeText(node, text);
    if (!p) return std::nullopt;
    const FontAtlas* font = fonts.atlas(text.font.name, p->atlasPixels);
    if (font == nullptr) return std::nullopt;
    const TextLayout layout = layoutText(*font, text.text, p->box, p->pixels / static_cast<float>(font->pixelSize()));
    if (layout.glyphs.empty()) return std::nullopt;
    constexpr float kFar = std::numeric_limits<float>::max();
    // Starts inside out, so the first corner sets both ends.
    ScreenRect ink{{kFar, kFar}, {-kFar, -kFar}};
    for (const TextLayout::PlacedGlyph& g : layout.glyphs)
        for (const Vec2 corner : {g.min, g.max, Vec2{g.min.x, g.max.y}, Vec2{g.max.x, g.min.y}}) {
            // All four corners count, since on a turned element any of them may be the outermost.
            const Vec2 at = p->boxToScreen.apply(corner);
            ink.min = {std::min(ink.min.x, at.x), std::min(ink.min.y, at.y)};
            ink.max = {std::max(ink.max.x, at.x), std::max(ink.max.y, at.y)};
        }
    return TextInk{ink, p->pixels, layout.brokenWord};
}

}  // namespace furrow
