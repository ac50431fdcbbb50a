/*
 * Drives the engine frame by frame through a test world to check input bindings, volume, leaving
 * the game and opening URLs. Clicks, slides and pause requests are queued and take effect in a
 * later frame, so the tests queue, run a frame and then look at what the behaviours recorded.
 * Volume changes and the away state apply at once, without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "test_world.hpp"

namespace furrow {
namespace {

// Records what its handlers receive. The strings given to bind are the names that buttons and
// sliders look up, so a handler left out there cannot be reached from a binding.
class Panel : public Behaviour {
public:
    Panel() {
        bind("Open", &Panel::Open);
        bind("setlevel", &Panel::setlevel);
        bind("Sound", &Panel::Sound);
        bind("OpenUrl", &Panel::OpenUrl);
    }
    std::string_view className() const override { return "Panel"; }
    void Open() { ++opened; }
    void setlevel(int a) { level = a; }
    void Sound(float v) { volume = v; }
    void OpenUrl(std::string url) { lastUrl = std::move(url); }

    int opened = 0;
    // Starts at a value no test sends, so a handler that never ran is told apart from one that
    // ran.
    int level = -1;
    float volume = -1;
    std::string lastUrl;
};

struct Ui : ::testing::Test {
    Ui() : controller(t.create("Controller")), panel(t.add<Panel>(controller)) {}

    SceneObject button(std::string handler, HandlerArg arg = {}) {
        SceneObject b = t.create("Button");
        // The binding names no class, so it is matched by handler name on the controller; a test
        // that wants a class sets className afterwards.
        b.components()->button = ButtonData{true, {Binding{controller, std::move(handler), std::move(arg), {}}}};
        return b;
    }

    // Declaration order matters: the controller is created in t, and the panel is added to the
    // controller.
    test::TestWorld t;
    SceneObject controller;
    Panel& panel;
};

TEST_F(Ui, ClickReachesTheHandlerBoundByNameWithItsArgumentOnTheNextFrame) {
    SceneObject level = button("setlevel", 5);
    SceneObject url = button("OpenUrl", std::string("https://example.org"));
    t.startScene();
    t.engine.queueClick(level);
    t.engine.queueClick(url);
    // Queuing alone must not call the handler.
    EXPECT_EQ(panel.level, -1);
    t.frame();
    EXPECT_EQ(panel.level, 5);
    EXPECT_EQ(panel.lastUrl, "https://example.org");
}

TEST_F(Ui, ButtonThatIsNotPressableOrInactiveIgnoresClicks) {
    SceneObject locked = button("Open");
    SceneObject hidden = button("Open");
    Button(locked).setInteractable(false);
    t.startScene();
    // One button is locked before the scene starts and the other hidden after it; the click must
    // be ignored in both cases.
    hidden.setActive(false);
    t.engine.queueClick(locked);
    t.engine.queueClick(hidden);
    t.frame();
    EXPECT_EQ(panel.opened, 0);
}

TEST_F(Ui, BindingToAnInactiveObjectIsSkippedAndTheOthersStillRun) {
    // The last argument creates the object inactive.
    SceneObject spare = t.create("Spare", {}, false);
    auto& sparePanel = t.add<Panel>(spare);
    SceneObject both = button("Open");
    both.components()->button->onClick.push_back(Binding{spare, "Open", {}, {}});
    t.startScene();
    t.engine.queueClick(both);
    t.frame();
    EXPECT_EQ(panel.opened, 1);
    EXPECT_EQ(sparePanel.opened, 0);
}

TEST_F(Ui, SliderKeepsItsRangeAndPassesItsValue) {
    SceneObject s = t.create("Slider");
    s.components()->slider = SliderData{0.0f, 1.0f, 0.5f, {Binding{controller, "Sound", {}, {}}}};
    t.startScene();
    t.engine.queueSlide(s, 1.7f);
    t.frame();
    // 1.7 lies above the slider's maximum of 1.0. The handler must get the value already limited,
    // and the slider must keep that same value.
    EXPECT_FLOAT_EQ(panel.volume, 1.0f);
    EXPECT_FLOAT_EQ(Slider(s).value(), 1.0f);
}

TEST(MasterVolume, StaysBetweenMutedAndFullWhateverItIsGiven) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float given;
        float kept;
    };
    test::TestWorld t;
    // NaN compares false with everything, so a plain min and max may let it through; it must end
    // as muted, whichever sign it carries.
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{kInf, 1.0f}, Case{-kInf, 0.0f},
                         Case{std::nanf(""), 0.0f}, Case{-std::nanf(""), 0.0f}}) {
        // Resets to a value that no case expects, so a setter that ignores its input cannot pass
        // on the previous case's result.
        t.engine.setMasterVolume(0.7f);
        t.engine.setMasterVolume(c.given);
        EXPECT_EQ(t.engine.masterVolume(), c.kept) << c.given;
    }
}

TEST_F(Ui, BindingsThatNoBehaviourAnswersAreReportedAndTheSceneStillLoads) {
    SceneObject fine = button("Open");
    SceneObject misspelt = button("Opne");
    SceneObject wrongClass = button("Open");
    wrongClass.components()->button->onClick[0].className = "Menu";
    SceneObject nobody = t.create("Label");
    SceneObject toLabel = t.create("Slider");
    toLabel.components()->slider = SliderData{0.0f, 1.0f, 0.5f, {Binding{nobody, "Sound", {}, {}}}};
    // Asked before the scene starts. The working button is absent from the list, and a binding
    // that names a class is reported with it, as in "Menu.Open".
    EXPECT_EQ(unresolvedBindings(t.world()),
              (std::vector<std::string>{
                  R"(button "Button" is bound to "Opne", which no behaviour on "Controller" has)",
                  R"(button "Button" is bound to "Menu.Open", which no behaviour on "Controller" has)",
                  R"(slider "Slider" is bound to "Sound", which no behaviour on "Label" has)",
              }));
    t.startScene();
    t.engine.queueClick(fine);
    // Clicking the broken button must do nothing: only the click on the good one is counted below.
    t.engine.queueClick(misspelt);
    t.frame();
    EXPECT_EQ(panel.opened, 1);
}

class PauseListener : public Behaviour {
public:
    std::string_view className() const override { return "PauseListener"; }
    void onPauseRequest() override { ++asked; }
    int asked = 0;
};

class AwayWatcher : public EngineSystem {
public:
    // Reads the state from the engine during the call, so the engine must have updated it before
    // it tells its systems.
    void awayChanged(Engine& engine) override { seen.push_back(engine.away()); }
    std::vector<bool> seen;
};

// A scene whose one behaviour counts the requests to pause, past its first frame.
struct LeavingTheGame : ::testing::Test {
    LeavingTheGame() {
        t.engine.addSystem(watcher);
        t.startScene();
        // Only behaviours past their first frame are asked to pause; without this frame the
        // listener would miss the first request.
        t.frame();
    }

    test::TestWorld t;
    AwayWatcher watcher;
    // Initialised before the constructor's body runs, so the listener is already in the scene when
    // it starts.
    PauseListener& listener = t.add<PauseListener>(t.create("Listener"));
};

TEST_F(LeavingTheGame, QuietensAtOnceAndAsksToPauseEveryFrameUntilThePlayerIsBack) {
    t.engine.setMasterVolume(0.8f);
    t.engine.applicationLeft();
    // A repeated notice must not tell the systems again.
    t.engine.applicationLeft();
    EXPECT_TRUE(t.engine.away());
    EXPECT_EQ(t.engine.audibleVolume(), 0.0f);
    EXPECT_FLOAT_EQ(t.engine.masterVolume(), 0.8f) << "the game's own volume is left alone";
    EXPECT_EQ(watcher.seen, std::vector<bool>{true}) << "told once, at once";
    EXPECT_EQ(listener.asked, 0) << "asked in the input step, not inside the backend's call";
    // Three frames away give three requests, since the engine repeats the request while the player
    // is gone.
    t.frames(3);
    EXPECT_EQ(listener.asked, 3);

    t.engine.applicationReturned();
    EXPECT_FLOAT_EQ(t.engine.audibleVolume(), 0.8f);
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, false}));
    t.frames(3);
    EXPECT_EQ(listener.asked, 3);
}

TEST_F(LeavingTheGame, ALeaveAndReturnBetweenTwoFramesStillAsksOnce) {
    t.engine.applicationLeft();
    // The return must not cancel the request: the listener is asked in the first of the two frames
    // and not again in the second.
    t.engine.applicationReturned();
    t.frames(2);
    EXPECT_EQ(listener.asked, 1);
    t.engine.requestPause();
    t.frame();
    EXPECT_EQ(listener.asked, 2);
}

TEST_F(LeavingTheGame, OnlyBehavioursPastTheirFirstFrameAreAsked) {
    // Added after the fixture's frame, so its own first frame is still to come.
    PauseListener& late = t.add<PauseListener>(t.create("Late"));
    t.engine.requestPause();
    t.frame();
    EXPECT_EQ(listener.asked, 1);
    EXPECT_EQ(late.asked, 0) << "its first frame comes after the input step";
}

TEST(Urls, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/game", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"-https://x", false},
        {"", false},
    };
    test::TestWorld t;
    std::vector<std::string> opened;
    // Stands in for the system's browser. It reports success, so a false result from openUrl means
    // that the address was refused.
    t.engine.setUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(t.engine.openUrl(c.url), c.opens);
    }
    // Only the three accepted addresses may have reached the opener.
    EXPECT_EQ(opened.size(), 3u);
}

}  // namespace
}  // namespace furrow
