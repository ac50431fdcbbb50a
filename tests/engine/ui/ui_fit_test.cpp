/*
 * Builds screen elements by hand and compares the findings of fitProblems and sizeProblems, as
 * whole lists of sentences in order, with the expected ones; measureText is then run on a real
 * label to see where its letters land. Rectangles are in screen pixels with y growing downwards.
 * An element's place in its list carries two meanings: later ones are drawn over earlier ones, and
 * a parent is named by its index in that same list. Inserting an element into a case therefore
 * means renumbering the parents after it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/ui/text_placement.hpp"
#include "engine/ui/ui_fit.hpp"

namespace furrow {
namespace {

constexpr Vec2 kScreen{1000, 500};

// The parent is an index into the case's list, with -1 for none. Whatever is not set here keeps
// its UiElement default, so ink, hidden area and picture flag come only from the builders that set
// them.
UiElement element(std::string name, UiKind kind, ScreenRect rect, int parent = -1) {
    UiElement e;
    e.name = std::move(name);
    e.kind = kind;
    e.rect = rect;
    e.parent = parent;
    return e;
}

UiElement button(std::string name, ScreenRect rect, int parent = -1) {
    return element(std::move(name), UiKind::Button, rect, parent);
}

// A text whose letters cover `ink`, in a box of its parent's size.
UiElement text(std::string name, ScreenRect ink, int parent = -1, float pixels = 20) {
    // The box and the ink get the same rectangle, so a case moves the letters and their box
    // together.
    UiElement e = element(std::move(name), UiKind::Text, ink, parent);
    e.ink = ink;
    e.textPixels = pixels;
    return e;
}

UiElement panel(std::string name, ScreenRect rect) {
    UiElement e = element(std::move(name), UiKind::Image, rect);
    // Its whole area hides what is drawn before it, which is how a panel takes earlier controls
    // out of the checks.
    e.hides = rect;
    return e;
}

UiElement picture(std::string name, ScreenRect rect, int parent) {
    UiElement e = element(std::move(name), UiKind::Image, rect, parent);
    // Marks the image as something to be seen in its own right, so letters crossing it are
    // reported, and it hides nothing.
    e.picture = true;
    return e;
}

UiElement banner(ScreenRect rect) { return element("top-left standard", UiKind::Banner, rect); }

struct Case {
    const char* what;
    std::vector<UiElement> elements;  // in drawing order
    // The exact sentences, in the order they are returned; empty means nothing may be reported.
    std::vector<std::string> problems;
};

class Fit : public ::testing::TestWithParam<Case> {};

TEST_P(Fit, FindsWhatAPlayerWouldCallWrong) {
    EXPECT_EQ(fitProblems(GetParam().elements, kScreen), GetParam().problems);
}

// 200 x 80 px, ending 20 px short of kRight. The cases' second button at x 280, y 120 cuts into it
// by 20 x 60 px.
const ScreenRect kLeft{{100, 100}, {300, 180}};
const ScreenRect kRight{{320, 100}, {520, 180}};

INSTANTIATE_TEST_SUITE_P(
    Rules, Fit,
    ::testing::Values(
        Case{"buttons side by side with their labels",
             {button("A", kLeft), text("A/Label", {{150, 125}, {250, 155}}, 0), button("B", kRight),
              text("B/Label", {{370, 125}, {470, 155}}, 2)},
             {}},
        Case{"buttons on top of each other",
             {button("A", kLeft), button("B", {{280, 120}, {480, 200}})},
             {"button A overlaps button B"}},
        // Edges that meet, within a pixel, are not an overlap.
        Case{"buttons edge to edge", {button("A", kLeft), button("B", {{299.5f, 100}, {500, 180}})}, {}},
        Case{"a button past the screen's corner",
             {button("A", {{900, 450}, {1040, 520}})},
             {"button A runs off the screen at the right and bottom"}},
        Case{"letters wider than their button",
             {button("A", kLeft), text("A/Label", {{90, 125}, {250, 155}}, 0)},
             {"text A/Label runs over the edge of button A"}},
        Case{"letters under a banner",
             {text("TimerText", {{300, 10}, {380, 60}}), banner({{0, 0}, {384, 60}})},
             {"text TimerText overlaps banner top-left standard"}},
        Case{"a button under a banner",
             {button("A", {{10, 10}, {110, 90}}), banner({{0, 0}, {384, 60}})},
             {"button A overlaps banner top-left standard"}},
        Case{"controls wholly behind a panel take no part",
             {button("A", kLeft), button("B", {{280, 120}, {480, 200}}), panel("Paused", {{0, 0}, kScreen})},
             {}},
        Case{"a control partly under a panel",
             {button("Brake", {{700, 300}, {840, 450}}), panel("InstructionPanel", {{300, 100}, {760, 480}})},
             {"button Brake is partly under image InstructionPanel"}},
        Case{"a panel's own buttons lie on it",
             {panel("Paused", {{0, 0}, kScreen}), button("Resume", kLeft, 0), text("Resume/Label", kLeft, 1)},
             {}},
        Case{"a lock icon over a two-digit number",
             {button("b[9]", kLeft), picture("b[9]/Lock", {{250, 100}, {300, 140}}, 0),
              text("b[9]/Label", {{170, 120}, {260, 160}}, 0)},
             {"image b[9]/Lock overlaps text b[9]/Label"}},
        Case{"letters over another control and other letters",
             {button("A", kLeft), text("Rules", {{200, 170}, {700, 200}}), text("Note", {{600, 190}, {900, 220}})},
             {"button A overlaps text Rules", "text Rules overlaps text Note"}},
        Case{"a text with no letters takes no part",
             {button("A", kLeft), element("Empty", UiKind::Text, kLeft)},
             {}},
        Case{"a full-screen advert hides the game and owns its close button",
             {button("A", kLeft), button("B", {{280, 120}, {480, 200}}), banner({{0, 0}, {384, 60}}),
              [] {
                  UiElement ad = element("interstitial", UiKind::Advert, {{200, 100}, {800, 400}});
                  // The advert's own rectangle covers only the middle, but it hides the full
                  // screen, so the overlap of A and B goes unreported. The close button lies
                  // outside that rectangle and is tied to the advert by parent index 3.
                  ad.hides = ScreenRect{{0, 0}, kScreen};
                  return ad;
              }(),
              button("interstitial/close", {{930, 10}, {990, 70}}, 3)},
             {}},
        Case{"a word cut between lines",
             [] {
                 UiElement t = text("Label", {{150, 110}, {250, 170}});
                 // Set by hand, since the fit check reads this flag; the measuring test below
                 // shows when it gets set.
                 t.brokenWord = true;
                 return std::vector<UiElement>{t};
             }(),
             {"text Label cuts a word in two: its box is too narrow"}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "buttons edge to edge"
        // becomes buttons_edge_to_edge. Descriptions must still differ after this, as names in a
        // suite have to be unique.
        for (const char* c = info.param.what; *c != '\0'; ++c) name += std::isalnum(*c) != 0 ? *c : '_';
        return name;
    });

TEST(Sizes, ControlsAreAFingerWideAndLettersReadable) {
    UiElement bar = element("SliderGame", UiKind::Slider, {{300, 100}, {660, 126}});
    bar.fingered = false;  // filled by the game, never pressed
    const std::vector<UiElement> elements{button("Pause", {{900, 10}, {990, 50}}), bar,
                                          text("Caption", {{400, 60}, {500, 80}}, -1, 11.4f),
                                          button("Play", {{100, 200}, {300, 260}}), text("Title", {{0, 0}, {200, 60}})};
    // One short side is enough: Pause is 90 px wide but only 40 high. The slider is just 26 px
    // high and is passed over because it is not fingered.
    EXPECT_EQ(sizeProblems(elements, kScreen, 48, 12),
              (std::vector<std::string>{"button Pause is 90 x 40 px, under 48 px for a finger",
                                        "text Caption has letters of 11.4 px, under 12 px"}));
    // A size equal to the limit passes: Pause's 40 px height against 40.
    EXPECT_TRUE(sizeProblems(elements, kScreen, 40, 11).empty());
}

TEST(Sizes, WhatIsHiddenTakesNoPart) {
    // The same button that is too small in the test above, now under a panel that must come later
    // in the list to cover it.
    const std::vector<UiElement> elements{button("Pause", {{900, 10}, {990, 50}}), panel("Paused", {{0, 0}, kScreen})};
    EXPECT_TRUE(sizeProblems(elements, kScreen, 48, 12).empty());
}

// The letters of a label as the canvas draws them: needs the DejaVu fonts.
TEST(MeasureText, FindsTheLettersWhereTheyAreDrawn) {
    FontCache fonts;
    if (fonts.atlas("DejaVuSans-Bold", 32) == nullptr) GTEST_SKIP() << "DejaVuSans-Bold.ttf is not installed";
    // A 300 x 80 box centred at (400, 300) on the screen, at twice its reference size.
    UiNode node;
    node.rect = {{-75, -20}, {75, 20}};
    // The y factor is negative because the node's space is y up and the screen y down: the local
    // corner (75, 20) lands at (550, 260).
    node.toScreen = {2, 0, 0, -2, 400, 300};
    UiTextData label{"PLAY", Font{"DejaVuSans-Bold"}, {}, 18};
    const std::optional<TextInk> ink = measureText(fonts, node, label);
    ASSERT_TRUE(ink);
    // Screen pixels, not reference units: size 18 at scale 2.
    EXPECT_FLOAT_EQ(ink->pixels, 36.0f);
    EXPECT_FALSE(ink->brokenWord);
    // Centred in the box, inside it, and as wide as four capitals of 36 px.
    EXPECT_NEAR((ink->letters.min.x + ink->letters.max.x) / 2, 400.0f, 3.0f);
    EXPECT_NEAR((ink->letters.min.y + ink->letters.max.y) / 2, 300.0f, 6.0f);
    // Together with the next line this allows 86.4 to 129.6 px, well inside the 300 px box, so the
    // word stays whole.
    EXPECT_GT(ink->letters.size().x, 4 * 36 * 0.6f);
    EXPECT_LT(ink->letters.size().x, 4 * 36 * 0.9f);
    EXPECT_GT(ink->letters.size().y, 36 * 0.6f);
    // Twice the letters no longer fit: the word is cut.
    label.fontSize = 60;
    // Size 60 gives 120 px letters on the screen, while the box stays 300 px wide.
    EXPECT_TRUE(measureText(fonts, node, label)->brokenWord);
    label.text.clear();
    // Without letters there is no result at all, rather than an empty rectangle.
    EXPECT_FALSE(measureText(fonts, node, label));
}

}  // namespace
}  // namespace furrow
