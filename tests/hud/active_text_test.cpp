/*
 * Exercises a typewriter text that is driven through class-wide values rather than calls: a test
 * writes the index, font and colour and raises isText, and the next frame consumes the request and
 * starts the routine DisplayTimer. The routine then writes one prefix per interval, beginning with
 * the empty one. Within a frame the component's step comes before the routine, which decides on
 * which frame the status flags fall. The class-wide values outlive a test's world, so the tests
 * have to reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/active_text.hpp"
#include "hud/type_on_show.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// One typewriter on a text element, started and given its first frame.
struct Typewriter : ::testing::Test {
    Typewriter() {
        ActiveText::resetClassWide();
        area = t.create("textArea");
        area.components()->text = UiTextData{"scene text", Font{"Scene"}, Color{0.2f, 0.2f, 0.2f, 1.0f}};
        text.textArea = UiText(area);
        // Tests rely on the positions here: the length of string 0, which is 4, decides when the
        // status flags fall, and string 5 has 20 characters. 6 is the first index out of range.
        text.strings = {"abcd", "Hi", "", "abcdef", "xy", "abcdefghijklmnopqrst"};
        text.font = {Font{"Regular"}, Font{"Bold"}};
        text.speed = 0.25f;  // 15 frames
        t.startScene();
        t.frame();
    }
    ~Typewriter() override { ActiveText::resetClassWide(); }

    // Only raises the request; the text does not change until the next t.frame(). A second call
    // before that frame overwrites the first.
    static void request(int index, int fontNo = 0, std::string colour = "") {
        ActiveText::IndexNo = index;
        ActiveText::FontNo = fontNo;
        ActiveText::color = std::move(colour);
        ActiveText::isText = true;
    }
    std::string shown() { return UiText(area).text(); }
    int routines() { return t.engine.scheduler().running(text, "DisplayTimer"); }

    test::TestWorld t;
    SceneObject area;
    ActiveText& text = t.add<ActiveText>(t.create("Instructions"));
};

TEST_F(Typewriter, StartEmptiesTheTextClearsRequestsAndRaisesTheStatusFlags) {
    // A second world, so that the flags can be dirtied before its component starts; the fixture's
    // own component has already started.
    test::TestWorld w;
    SceneObject a = w.create("textArea");
    a.components()->text = UiTextData{"left over", {}, {}, 32.0f};
    ActiveText& at = w.add<ActiveText>(w.create("Instructions"));
    at.textArea = UiText(a);
    at.strings = {"abc"};
    ActiveText::isText = true;
    ActiveText::textClear = true;
    ActiveText::isLevel = false;
    ActiveText::CompCheck = false;
    w.startScene();
    w.frame();
    EXPECT_FALSE(ActiveText::isText);
    EXPECT_FALSE(ActiveText::textClear);
    EXPECT_TRUE(ActiveText::isLevel);
    EXPECT_TRUE(ActiveText::CompCheck);
    EXPECT_EQ(UiText(a).text(), "");
    EXPECT_EQ(w.engine.scheduler().running(at, "DisplayTimer"), 0) << "the request raised before start is dropped";
}

TEST_F(Typewriter, ShowsEveryPrefixOneIntervalApartStartingWithTheEmptyOne) {
    request(1);
    t.frame();
    EXPECT_FALSE(ActiveText::isText) << "the request is consumed by the frame step";
    EXPECT_EQ(shown(), "");
    const std::vector<std::string> prefixes = {"", "H", "Hi"};
    // The prefix of n characters lands 15 * (n + 1) frames after the request frame: "" at 15, "H"
    // at 30, "Hi" at 45. The marker shows that nothing is written in between, which the text alone
    // could not.
    for (const std::string& p : prefixes) {
        UiText(area).setText("marker");
        t.frames(14);
        EXPECT_EQ(shown(), "marker") << "no step before a full interval";
        t.frame();
        EXPECT_EQ(shown(), p);
    }
    EXPECT_EQ(routines(), 0) << "the routine ends after the whole text";
    t.seconds(2.0);
    EXPECT_EQ(shown(), "Hi");
}

TEST_F(Typewriter, TwentyCharactersAtATenthOfASecondAreCompleteAfterTwoPointOneSeconds) {
    text.speed = 0.1f;
    request(5);
    t.frame();
    // 21 steps, the empty prefix included, at 6 frames each make 126 frames. Frame 125 is thus one
    // short: the latest step, at 120, wrote 19 characters.
    t.frames(125);
    EXPECT_EQ(shown(), "abcdefghijklmnopqrs") << "each 0.1 s step lands on the sixth frame at 60 fps";
    t.frame();
    EXPECT_EQ(shown(), "abcdefghijklmnopqrst");
}

TEST_F(Typewriter, RequestSetsFontAndOnlyTheThreeExactColourNames) {
    const Color before{0.2f, 0.2f, 0.2f, 1.0f};
    struct Case {
        const char* name;
        Color expected;
    };
    const Case cases[] = {
        {"Red", {1, 0, 0, 1}}, {"Green", {0, 1, 0, 1}}, {"Yellow", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {"red", before},       {"YELLOW", before},      {"Blue", before},
        {"", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area.components()->text->color = before;
        area.components()->text->font = Font{"Scene"};
        request(1, 1, c.name);
        t.frame();
        EXPECT_EQ(area.components()->text->font, Font{"Bold"});
        EXPECT_EQ(area.components()->text->color, c.expected);
        t.seconds(1.0);
        EXPECT_EQ(shown(), "Hi") << "typing goes on whatever the colour";
    }
}

TEST_F(Typewriter, StatusFlagsClearOnceTypingRunsPastTheSceneTextsLength) {
    // The scene's text is "abcd": myLength is 4, and a step lands every 15 frames.
    struct Case {
        int index;
        const char* text;
        int clearFrame;  // frames after the request frame; 0 = never
    };
    const Case cases[] = {
        {3, "abcdef", 5 * 15 + 1},  // longer: as soon as the count passes 4, typing still going
        {0, "abcd", 5 * 15 + 1},    // exactly as long: the frame after the routine ends
        {1, "Hi", 0},               // shorter: never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A world for each case, because starting the component is what raises both flags again.
        // The limit comes from the first string, "abcd", and not from the requested one: "Hi"
        // takes three steps, never passes 4 and so leaves the flags up.
        test::TestWorld w;
        SceneObject a = w.create("textArea");
        a.components()->text = UiTextData{};
        ActiveText& at = w.add<ActiveText>(w.create("Instructions"));
        at.textArea = UiText(a);
        at.strings = text.strings;
        at.font = text.font;
        at.speed = 0.25f;
        w.startScene();
        w.frame();
        request(c.index);
        w.frame();
        // Step 5 lands on frame 75 and takes the count to 5, after that frame's own check; frame
        // 76 is the first to see it. For "Hi" 399 frames are watched instead.
        const int until = c.clearFrame ? c.clearFrame : 400;
        for (int f = 1; f < until; ++f) {
            w.frame();
            ASSERT_TRUE(ActiveText::isLevel) << "frame " << f;
        }
        if (c.clearFrame) {
            w.frame();
            EXPECT_FALSE(ActiveText::isLevel);
            EXPECT_FALSE(ActiveText::CompCheck);
        } else {
            EXPECT_TRUE(ActiveText::CompCheck);
        }
        if (c.index == 3) {
            EXPECT_EQ(UiText(a).text(), "abcd") << "the flags clear in the middle of typing";
            EXPECT_EQ(w.engine.scheduler().running(at, "DisplayTimer"), 1);
            w.seconds(1.0);
            EXPECT_EQ(UiText(a).text(), "abcdef");
        }
        ActiveText::resetClassWide();
    }
}

TEST(TypewriterEmpty, EmptyTextIsOneEmptyStepAndFlagsClearOnTheNextFrameStep) {
    ActiveText::resetClassWide();
    test::TestWorld t;
    SceneObject a = t.create("textArea");
    a.components()->text = UiTextData{};
    ActiveText& at = t.add<ActiveText>(t.create("Instructions"));
    at.textArea = UiText(a);
    // The only string is empty, so the limit is 0 and the single step, which takes the count to 1,
    // already passes it.
    at.strings = {""};
    at.font = {Font{"Regular"}};
    at.speed = 0.25f;
    t.startScene();
    t.frame();
    ActiveText::isText = true;
    t.frame();
    EXPECT_EQ(t.engine.scheduler().running(at, "DisplayTimer"), 1);
    UiText(a).setText("marker");
    t.frames(15);
    EXPECT_EQ(UiText(a).text(), "") << "one interval later the empty prefix is written";
    EXPECT_EQ(t.engine.scheduler().running(at, "DisplayTimer"), 0);
    EXPECT_TRUE(ActiveText::isLevel) << "the step of this frame came before the routine";
    t.frame();
    EXPECT_FALSE(ActiveText::isLevel);
    EXPECT_FALSE(ActiveText::CompCheck);
    ActiveText::resetClassWide();
}

TEST_F(Typewriter, ClearEmptiesTheTextButTypingGoesOnWithTheNextPrefix) {
    request(3);
    t.frame();
    t.frames(3 * 15);
    EXPECT_EQ(shown(), "ab");
    // Frame 45 wrote "ab". The clear on frame 46 leaves count and timer alone, so the next step
    // still falls on frame 60 and writes three characters.
    ActiveText::textClear = true;
    t.frame();
    EXPECT_FALSE(ActiveText::textClear);
    EXPECT_EQ(shown(), "");
    t.frames(14);
    EXPECT_EQ(shown(), "abc");
}

TEST_F(Typewriter, NewRequestEndsTheEarlierRoutineAndTypesOnlyItsOwnText) {
    request(5);
    t.frame();
    t.frames(4 * 15 + 7);
    EXPECT_EQ(shown(), "abc");
    request(4);
    t.frame();
    EXPECT_EQ(routines(), 1);
    EXPECT_EQ(shown(), "");
    // The marker is put back before each frame, so `seen` holds just what was written in these
    // frames. An earlier routine still alive would add longer prefixes of the first text.
    std::vector<std::string> seen;
    for (int f = 0; f < 200; ++f) {
        UiText(area).setText("-");
        t.frame();
        if (shown() != "-") seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "x", "xy"}));
    EXPECT_EQ(routines(), 0);
}

TEST_F(Typewriter, RequestOutsideTheTextsOrFontsIsDroppedAndLeavesTheTextAsItIs) {
    request(3, 0, "Red");
    t.frame();
    t.frames(3 * 15);
    ASSERT_EQ(shown(), "ab");
    struct Case {
        int index;
        int fontNo;
    };
    // With six strings and two fonts, 6 and 2 are the first values past the end and -1 the first
    // below. Index and font must both be valid before anything is applied: a good index with a bad
    // font may not turn the text green.
    const Case cases[] = {{6, 0}, {-1, 0}, {100, 1}, {1, 2}, {1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.fontNo);
        request(c.index, c.fontNo, "Green");
        t.frame();
        EXPECT_FALSE(ActiveText::isText) << "the request is consumed";
        EXPECT_EQ(area.components()->text->color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(area.components()->text->font, Font{"Regular"});
        EXPECT_EQ(routines(), 1) << "typing in progress goes on";
    }
    t.seconds(1.0);
    EXPECT_EQ(shown(), "abcdef");
}

TEST_F(Typewriter, FrozenTimeScaleAllButStopsTyping) {
    request(3);
    t.frame();
    t.frames(2 * 15);
    EXPECT_EQ(shown(), "a");
    t.engine.setTimeScale(0.0001f);
    t.seconds(1000.0);
    EXPECT_EQ(shown(), "a") << "an interval of 0.25 s now lasts 2500 s";
    // 2600 s in all is past one stretched interval but short of two (5000 s), so exactly one more
    // character appears.
    t.seconds(1600.0);
    EXPECT_EQ(shown(), "ab");
}

TEST(TypewriterShared, FirstInstanceInSceneOrderTakesTheRequest) {
    ActiveText::resetClassWide();
    test::TestWorld t;
    std::vector<SceneObject> areas;
    std::vector<ActiveText*> texts;
    for (int i = 0; i < 2; ++i) {
        areas.push_back(t.create("textArea"));
        areas.back().components()->text = UiTextData{};
        ActiveText& at = t.add<ActiveText>(t.create("Instructions"));
        at.textArea = UiText(areas.back());
        at.strings = {"go"};
        at.font = {Font{"Regular"}};
        texts.push_back(&at);
    }
    t.startScene();
    t.frame();
    ActiveText::isText = true;
    t.seconds(1.0);
    // The first component's step lowers the shared isText, so the second finds no request in that
    // frame.
    EXPECT_EQ(UiText(areas[0]).text(), "go");
    EXPECT_EQ(UiText(areas[1]).text(), "");
    EXPECT_EQ(t.engine.scheduler().running(*texts[1], "DisplayTimer"), 0);
    ActiveText::resetClassWide();
}

TEST(TypewriterShared, ResetPutsTheClassWideValuesBackToLaunch) {
    // Each value is set to something other than its launch value, or a forgotten reset would go
    // unseen. At launch isLevel and CompCheck are down, whereas the component's start raises them.
    ActiveText::isText = true;
    ActiveText::textClear = true;
    ActiveText::isLevel = true;
    ActiveText::CompCheck = true;
    ActiveText::IndexNo = 3;
    ActiveText::FontNo = 2;
    ActiveText::color = "Red";
    ActiveText::resetClassWide();
    EXPECT_FALSE(ActiveText::isText);
    EXPECT_FALSE(ActiveText::textClear);
    EXPECT_FALSE(ActiveText::isLevel);
    EXPECT_FALSE(ActiveText::CompCheck);
    EXPECT_EQ(ActiveText::IndexNo, 0);
    EXPECT_EQ(ActiveText::FontNo, 0);
    EXPECT_EQ(ActiveText::color, "");
}

// A title on a hidden panel, typed whenever the panel is shown.
TEST(TypeOnShow, EveryShowingTypesTheTitleAgainInItsColour) {
    ActiveText::resetClassWide();
    test::TestWorld t;
    SceneObject panel = t.create("Panel", {}, false);
    SceneObject title = t.create("Title", panel);
    title.components()->text = UiTextData{"WIN", Font{"Scene"}, Color{1, 1, 1, 1}};
    auto& text = t.add<ActiveText>(title);
    text.textArea = UiText(title);
    text.strings = {"WIN"};
    text.font = {Font{"Bold"}};
    text.speed = 0.05f;
    auto& request = t.add<TypeOnShow>(title);
    request.textArea = UiText(title);
    request.color = "Green";
    t.startScene();
    t.frames(5);
    // The unchanged "WIN" also means that ActiveText has not started yet, since its start empties
    // the text. It starts with the first showing and drops requests raised earlier, so the title's
    // request has to come after that start.
    EXPECT_EQ(UiText(title).text(), "WIN") << "nothing is asked while hidden";

    for (int showing = 0; showing < 2; ++showing) {
        panel.setActive(true);
        t.frame();
        std::vector<std::string> seen{UiText(title).text()};
        for (int f = 0; f < 20; ++f) {
            t.frame();
            // Records changes only. At 0.05 s a step lands every 3 frames, so the four steps need
            // 12 of these 20. The empty first entry also requires the old title to be gone after
            // the first frame of a showing.
            if (UiText(title).text() != seen.back()) seen.push_back(UiText(title).text());
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"", "W", "WI", "WIN"})) << "showing " << showing;
        EXPECT_EQ(title.components()->text->color, (Color{0, 1, 0, 1}));
        EXPECT_EQ(title.components()->text->font.name, "Bold");
        panel.setActive(false);
        t.frame();
    }
    ActiveText::resetClassWide();
}

}  // namespace
}  // namespace furrow
