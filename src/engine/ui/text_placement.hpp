#pragma once

#include <optional>

#include "engine/ui/font.hpp"
#include "engine/ui/ui_layout.hpp"

namespace furrow {

// How a UI text is drawn on its element: letters of `pixels` on screen from an atlas of
// `atlasPixels`, laid out in a box of `box` pixels that `boxToScreen` puts on the screen.
struct TextPlacement {
    float pixels = 0.0f;
    int atlasPixels = 0;
    Vec2 box;
    Affine2 boxToScreen;
};
// Empty when the text is too small to draw.
[[nodiscard]] std::optional<TextPlacement> placeText(const UiNode& node, const UiTextData& text);

// Where a text's letters land on screen, as they are drawn.
struct TextInk {
    ScreenRect letters;
    float pixels = 0.0f;      // the letters' size
    bool brokenWord = false;  // a word did not fit the box's width and was cut between letters
};
// Empty when nothing of the text is drawn (no letters, or no font to draw them with).
[[nodiscard]] std::optional<TextInk> measureText(FontCache& fonts, const UiNode& node, const UiTextData& text);

}  // namespace furrow
