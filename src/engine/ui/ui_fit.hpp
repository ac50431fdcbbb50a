#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rect_layout.hpp"

namespace furrow {

enum class UiKind : std::uint8_t { Button, Text, Image, Slider, Banner, Advert };
[[nodiscard]] std::string_view uiKindName(UiKind kind);

// One thing on screen as a player sees it, in drawing order: later ones are drawn over earlier
// ones.
struct UiElement {
    std::string name;
    UiKind kind = UiKind::Image;
    ScreenRect rect;
    int parent = -1;  // index of the nearest element it belongs to; -1 for none
    // A text's letters as drawn; a text without any takes no part in the checks.
    std::optional<ScreenRect> ink;
    float textPixels = 0.0f;
    bool brokenWord = false;
    // What it hides of the elements drawn before it: a panel its rect, a full-screen advert the
    // whole screen. Banners hide nothing: whatever lies under one is a fault.
    std::optional<ScreenRect> hides;
    bool picture = false;  // an image drawn from a sprite: an icon or picture that letters must keep clear of
    bool fingered = true;  // a control a finger takes: not a bar the game fills, which no pointer moves
};

// What a player would call wrong with the screen: something cut off by the screen's edge, two
// controls on top of each other, a control or letters under an advert or partly under a panel,
// letters outside their button or panel, over a control or other letters or a picture, a word
// cut between lines. Elements wholly hidden behind a panel or a full-screen advert take no part.
// Each problem names the elements involved.
[[nodiscard]] std::vector<std::string> fitProblems(std::span<const UiElement> elements, Vec2 screen);

// Controls a finger takes that are smaller than `touchPixels` on a side, and letters smaller
// than `textPixels`.
[[nodiscard]] std::vector<std::string> sizeProblems(std::span<const UiElement> elements, Vec2 screen, float touchPixels,
                                                    float textPixels);

}  // namespace furrow
