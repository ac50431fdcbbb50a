/*
 * Tests the script runner command by command on a two-scene miniature of the game: a boot scene
 * that moves on to a menu after two seconds. A script is run on a test host, and its effects are
 * then read back through the script's own checks, the host's engine, store and ad network, or the
 * captured output and error text. Commands that act on the game take effect in the next frame, so
 * scripts put "frames 1" between a press and its check. Tables hold the failure messages word for
 * word.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenario_test_host.hpp"

namespace furrow {
namespace {

// The boot scene shows a banner and loads "main" after 2 seconds, as the game's loader does.
class Boot : public Behaviour {
public:
    std::string_view className() const override { return "Boot"; }
    // Runs in the first frame, not at launch: straight after a relaunch the banner-show count is
    // still 0, and one frame later it is 1. Setting the time scale here means the menu starts at
    // 1, which the time scale checks rely on.
    void start() override {
        app().setTimeScale(1.0f);
        BannerAdSdk& ads = app().bannerAds();
        const BannerView banner = ads.createBanner("unit", AdSize::standard(), AdPosition::TopLeft);
        ads.loadBanner(banner, {});
        ads.showBanner(banner);
        startSequence(ToMenu());
    }

private:
    // A coroutine that resumes after the wait. The line is logged before the scene is loaded, so
    // in the menu it is the newest log line, and failure messages quote it as the last one.
    TimedSequence ToMenu() {
        co_await wait(2.0);
        app().log("loading main scene");
        app().loadScene("main");
    }
};

class Menu : public Behaviour {
public:
    std::string_view className() const override { return "Menu"; }
    // The strings are what a Binding names and what scripts press. "Missing" is deliberately not
    // among them, so the button bound to it finds its target object but no handler.
    Menu() {
        bind("setlevel", &Menu::setlevel);
        bind("Steer", &Menu::Steer);
        bind("Volume", &Menu::Volume);
        bind("Back", &Menu::Back);
        bind("Quit", &Menu::Quit);
        bind("Freeze", &Menu::Freeze);
    }
    // Leaves two traces with different lifetimes: the preference survives a relaunch, the log line
    // does not.
    void setlevel(int level) {
        app().prefs().setInt("Level", level);
        app().log(std::to_string(level) + " chosen");
    }
    void Steer() { app().setSteeringInputMode(SteeringInputMode::SteeringWheel); }
    // Stores the value as a float, so a check on Sound has to be written with a decimal point when
    // the value is whole, as in 1.0.
    void Volume(float v) {
        app().setMasterVolume(v);
        app().prefs().setFloat("Sound", v);
    }
    void Back() { settingsPanel.setActive(false); }
    void Quit() { app().quit(); }
    void Freeze() { app().setTimeScale(0.0001f); }

    // Filled in by the scene builder after the behaviour is added, and needed before Back is
    // pressed. The panel starts closed in buildMenu and open in buildScreen.
    SceneObject settingsPanel;
};

// Shares the handler name Steer with Menu but sets another mode, so the resulting mode tells which
// of the two handlers ran.
class PauseGame : public Behaviour {
public:
    std::string_view className() const override { return "PauseGame"; }
    PauseGame() { bind("Steer", &PauseGame::Steer); }
    void Steer() { app().setSteeringInputMode(SteeringInputMode::GyroTilt); }
};

// Sits as the second binding on the level buttons; its log line shows that a press goes on past
// the first binding.
class ClickSound : public Behaviour {
public:
    std::string_view className() const override { return "ClickSound"; }
    ClickSound() { bind("Click", &ClickSound::Click); }
    void Click() { app().log("click"); }
};

// Bindings keep the order given, and a press runs them all. With interactable false the button is
// still found by its handler, but pressing it fails with "not pressable" instead of "no active
// button".
SceneObject button(World& w, std::string name, SceneObject parent, std::vector<Binding> bindings,
                   bool interactable = true) {
    SceneObject o = w.create(std::move(name), parent);
    o.components()->rect = RectData{};
    o.components()->button = ButtonData{interactable, std::move(bindings)};
    return o;
}

// The 32 is the letter size, which the size check reports as 32 px on the 1280x720 screen. The
// empty fields leave the remaining text settings at their defaults.
SceneObject text(World& w, std::string name, SceneObject parent, std::string value) {
    SceneObject o = w.create(std::move(name), parent);
    o.components()->rect = RectData{};
    o.components()->text = UiTextData{std::move(value), {}, {}, 32.0f};
    return o;
}

void buildBoot(World& w) { w.addBehaviour<Boot>(w.create("Loading")); }

// Builds the menu that most of the tests run in. Creation order matters, since the first match in
// scene order wins, and so do the objects that are closed, disabled or wrongly bound: the failure
// tables quote them by name.
void buildMenu(World& w) {
    SceneObject menuObject = w.create("Menu");
    Menu& menu = w.addBehaviour<Menu>(menuObject);
    SceneObject pauseObject = w.create("Pause");
    w.addBehaviour<PauseGame>(pauseObject);
    SceneObject soundObject = w.create("Sound");
    w.addBehaviour<ClickSound>(soundObject);
    const Binding click{soundObject, "Click", {}, {}};

    SceneObject canvas = w.create("Canvas");
    canvas.components()->canvas = CanvasData{};
    canvas.components()->rect = RectData{};
    SceneObject levels = w.create("LevelPanel", canvas);
    levels.components()->rect = RectData{};
    // Creates b[0] to b[2] with labels "1" to "3". The middle button is not interactable, for the
    // pressable checks. The three labels share one name, so a dump has to tell them apart by
    // parent: b[2]/Label reads "3".
    for (int i = 0; i < 3; ++i) {
        SceneObject b =
            button(w, "b[" + std::to_string(i) + "]", levels, {{menuObject, "setlevel", i, {}}, click}, i != 1);
        text(w, "Label", b, std::to_string(i + 1));
    }
    // Must come before PauseSteer: an unqualified "press Steer" takes the first button in scene
    // order, and the test expects Menu's mode from it.
    button(w, "SteerButton", levels, {{menuObject, "Steer", {}, {}}});
    button(w, "PauseSteer", levels, {{pauseObject, "Steer", {}, {}}});
    button(w, "QuitButton", levels, {{menuObject, "Quit", {}, {}}});
    button(w, "FreezeButton", levels, {{menuObject, "Freeze", {}, {}}});
    button(w, "Broken", levels, {{menuObject, "Missing", {}, {}}});
    SceneObject slider = w.create("VolumeSlider", levels);
    // The slider starts at 0.5 while the master volume is 1, because a starting value is not sent
    // to the handler. The volume follows only once a script slides it.
    slider.components()->slider = SliderData{0.0f, 1.0f, 0.5f, {{menuObject, "Volume", {}, {}}}};
    text(w, "Title", levels, "Furrow");
    // The line break checks that scripts can write it as \n within quotes and that a dump keeps
    // it.
    text(w, "Title2", levels, "Line one\nLine two");

    // Created inactive, which makes its children inactive as well: the Back button is then
    // reported as bound on an inactive object, and Hint is left out of a dump.
    SceneObject settings = w.create("SettingsPanel", canvas, false);
    settings.components()->rect = RectData{};
    button(w, "Back", settings, {{menuObject, "Back", {}, {}}});
    text(w, "Hint", settings, "Tilt to steer");
    menu.settingsPanel = settings;

    // Three situations for the tag checks: Cargo has one active object and one inactive, Spare has
    // one inactive object, and the tag Water is on nothing. A failure distinguishes "none of 1
    // active" from "no object tagged".
    w.setTag(w.create("Cargo[0]"), "Cargo");
    w.setTag(w.create("Cargo[1]", {}, false), "Cargo");
    w.setTag(w.create("Spare", {}, false), "Spare");
}

// Each call gives a host with its own store and output, so tests do not see each other's
// preferences or logs.
test::TestHost makeHost() { return test::TestHost({{"Boot", buildBoot}, {"main", buildMenu}}, "Boot"); }

// Past the boot scene's 2 seconds: the menu is up.
constexpr const char* kInMenu = "wait 2.1\n";

TEST(ScenarioRunner, BootLoadsTheMenuAfterTwoSeconds) {
    auto host = makeHost();
    // Scene names are compared without regard to case, which is why both main and Main hold after
    // 2.1 seconds.
    EXPECT_EQ(host.run("wait 1.9\nexpect scene Boot\nwait 0.2\nexpect scene main\nexpect scene Main\n"
                       "expect log \"loading main scene\"\n"),
              0)
        << host.err.str();
    EXPECT_EQ(host.err.str(), "");
    EXPECT_EQ(host.out.str(), "") << "nothing but dumps goes to the output";
}

TEST(ScenarioRunner, WaitRunsWholeFramesOfRealTime) {
    auto host = makeHost();
    ASSERT_EQ(host.run("wait 0.5"), 0);
    EXPECT_EQ(host.engine().frameCount(), 30u);
    // Starting from 30 frames, this adds 7 + 1 + 0 + 0 and ends at 38. Rounding is done per wait,
    // so the two short waits are not added together first.
    ASSERT_EQ(host.run("frames 7\nwait 0.01\nwait 0.008\nwait 0"), 0);
    // 0.6 of a frame rounds up to one, 0.48 down to none.
    EXPECT_EQ(host.engine().frameCount(), 38u);
}

TEST(ScenarioRunner, PressActsInTheNextFrameThroughEveryBindingOfTheButton) {
    auto host = makeHost();
    // The first check of Level holds because an unwritten preference reads as 0; the last one
    // holds because b[0] has written 0 over the 2. The log count rises by one for each press, so
    // no binding runs twice.
    EXPECT_EQ(host.run(std::string(kInMenu) + "press setlevel 2\n"
                                              "expect pref Level 0\n"
                                              "expect no-log \"click\"\n"
                                              "frames 1\n"
                                              "expect pref Level 2\n"
                                              "expect log \"2 chosen\"\n"
                                              "expect log-count \"click\" 1\n"
                                              // The click sound's binding finds the first such button, and the click
                                              // reaches its action too.
                                              "press Click\n"
                                              "frames 1\n"
                                              "expect pref Level 0\n"
                                              "expect log-count \"click\" 2\n"),
              0)
        << host.err.str();
}

TEST(ScenarioRunner, ClassNamePicksBetweenHandlersOfTheSameName) {
    auto host = makeHost();
    // GyroTilt is asked for first because it belongs to the later button: a runner that ignored
    // the class name would set SteeringWheel here and fail.
    EXPECT_EQ(host.run(std::string(kInMenu) + "press PauseGame.Steer\nframes 1\nexpect steering GyroTilt\n" +
                       "press Menu.Steer\nframes 1\nexpect steering SteeringWheel\n"),
              0)
        << host.err.str();
    // A new host starts from TouchButtons again, so the mode seen at the end can only come from
    // this press.
    auto plain = makeHost();
    // Unqualified, the first button in scene order wins.
    EXPECT_EQ(plain.run(std::string(kInMenu) + "press Steer\nframes 1\nexpect steering SteeringWheel\n"), 0)
        << plain.err.str();
}

TEST(ScenarioRunner, SlideKeepsTheValueInTheSliderRange) {
    auto host = makeHost();
    // 1.5 lies above the slider's maximum, so the handler receives 1. Both the volume and the
    // stored preference show it, which places the limiting before the handler is called.
    EXPECT_EQ(host.run(std::string(kInMenu) + "slide Volume 0.25\nframes 1\nexpect volume 0.25\n" +
                       "expect pref Sound 0.25\nslide Volume 1.5\nframes 1\nexpect volume 1\nexpect pref Sound 1.0\n"),
              0)
        << host.err.str();
}

struct Failure {
    const char* script;  // run after the menu is up, from line 2
    const char* message;
};

class ScenarioFailures : public ::testing::TestWithParam<Failure> {};

// The exit code must be 1 and the error text must be this one message, so a script that went on
// and failed again would not match.
TEST_P(ScenarioFailures, StopWithTheLineAndWhatWasFound) {
    auto host = makeHost();
    EXPECT_EQ(host.run(std::string(kInMenu) + GetParam().script), 1);
    EXPECT_EQ(host.err.str(), std::string(GetParam().message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScenarioFailures,
    ::testing::Values(
        Failure{"press setlevel 9",
                "t.scn:2: no active button bound to setlevel 9, found setlevel 0, setlevel 1, setlevel 2"},
        Failure{"press setlevel",
                "t.scn:2: no active button bound to setlevel, found setlevel 0, setlevel 1, setlevel 2"},
        Failure{"press setlevel 1", "t.scn:2: button b[1] is not pressable"},
        Failure{"press Back", "t.scn:2: no active button bound to Back, found one on the inactive object Back"},
        Failure{"press Start", "t.scn:2: no active button bound to Start, found none"},
        Failure{"press ClickSound.Steer", "t.scn:2: no active button bound to ClickSound.Steer, found none"},
        Failure{"press Missing", "t.scn:2: expected button Broken to reach a handler Missing, found none on Menu"},
        Failure{"slide Loudness 1", "t.scn:2: no active slider bound to Loudness, found none"},
        Failure{"press QuitButton\nframes 1", "t.scn:2: no active button bound to QuitButton, found none"},
        Failure{"press Quit\nframes 1\nwait 1", "t.scn:4: expected the game running, found it quit"},
        Failure{"screenshot shot.png", "t.scn:2: expected a rendered frame, found none"},
        Failure{"drive 1 0", "t.scn:2: expected vehicle control for drive, found it not available"},
        Failure{"autopilot on", "t.scn:2: expected vehicle control for autopilot, found it not available"},
        Failure{"until scene NewGame 0.5", "t.scn:2: expected scene NewGame within 0.5 s, found main"}));

// Preferences are compared by type as well as value: 1 does not match a stored 1.0, and 4.0 does
// not match a stored 4. Text is compared exactly, down to a trailing space. An absent object fails
// both the active and the inactive check, so a misspelt name cannot pass as inactive.
INSTANTIATE_TEST_SUITE_P(
    Checks, ScenarioFailures,
    ::testing::Values(
        Failure{"expect scene Boot", "t.scn:2: expected scene Boot, found main"},
        Failure{"expect pref Level 3", "t.scn:2: expected pref Level 3, found 0 (never written)"},
        Failure{"set-pref Sound 1.0\nexpect pref Sound 1", "t.scn:3: expected pref Sound 1, found 1.0 (a float)"},
        Failure{"set-pref Level 4\nexpect pref Level 4.0", "t.scn:3: expected pref Level 4.0, found 4 (an integer)"},
        Failure{"set-pref Sound 0.5\nexpect pref Sound 0.501", "t.scn:3: expected pref Sound 0.501, found 0.5"},
        Failure{"expect active Back", "t.scn:2: expected Back active, found it inactive"},
        Failure{"expect active Nope", "t.scn:2: expected Nope active, found no object named Nope"},
        Failure{"expect inactive b[0]", "t.scn:2: expected b[0] inactive, found it active"},
        Failure{"expect inactive Nope", "t.scn:2: expected Nope inactive, found no object named Nope"},
        Failure{"expect tag-active Water",
                "t.scn:2: expected an active object tagged Water, found no object tagged Water"},
        Failure{"expect tag-active Spare", "t.scn:2: expected an active object tagged Spare, found none of 1 active"},
        Failure{"expect no-tag-active Cargo", "t.scn:2: expected no active object tagged Cargo, found Cargo[0] active"},
        Failure{"expect text Title \"Furrow \"", "t.scn:2: expected Title to read \"Furrow \", found \"Furrow\""},
        Failure{"expect text LevelPanel x",
                "t.scn:2: expected LevelPanel to read \"x\", found no UI text on LevelPanel"},
        Failure{"expect pressable setlevel 1 true", "t.scn:2: expected setlevel 1 pressable, found b[1] not pressable"},
        Failure{"expect pressable setlevel 0 false",
                "t.scn:2: expected setlevel 0 not pressable, found b[0] pressable"},
        Failure{"expect pressable Back true",
                "t.scn:2: expected Back pressable, found no active button bound to it, but one on the inactive object "
                "Back"},
        Failure{"expect log nope",
                "t.scn:2: expected the log line \"nope\", found no such line (the last was \"loading main scene\")"},
        Failure{"expect no-log \"loading main scene\"",
                "t.scn:2: expected no log line \"loading main scene\", found it 1 time"},
        Failure{"expect log-count \"loading main scene\" 2",
                "t.scn:2: expected the log line \"loading main scene\" 2 times, found 1 time"},
        Failure{"expect timescale 0.0001", "t.scn:2: expected time scale 0.0001, found 1"},
        Failure{"expect volume 0.5", "t.scn:2: expected master volume 0.5, found 1"},
        Failure{"expect steering GyroTilt", "t.scn:2: expected steering GyroTilt, found TouchButtons"},
        Failure{"expect ad interstitial-show 1", "t.scn:2: expected ad event interstitial-show 1 time, found 0 times"},
        Failure{"expect banner top-left standard hidden",
                "t.scn:2: expected banner top-left standard hidden, found visible"},
        Failure{"expect banner bottom smart visible", "t.scn:2: expected banner bottom smart visible, found none"}));

TEST(ScenarioRunner, ChecksThatHold) {
    auto host = makeHost();
    // An unwritten preference matches 0 as an integer and 0.0 as a float, as Level and Sound do
    // here before set-pref. The tag check for Water holds with no such object in the scene, unlike
    // "expect inactive" on an unknown name.
    EXPECT_EQ(host.run(std::string(kInMenu) + "expect pref Level 0\n"
                                              "expect pref Sound 0.0\n"
                                              "expect active b[0]\n"
                                              "expect inactive Back\n"
                                              "expect inactive SettingsPanel\n"
                                              "expect tag-active Cargo\n"
                                              "expect no-tag-active Spare\n"
                                              "expect no-tag-active Water\n"
                                              "expect text Title Furrow\n"
                                              "expect text Title2 \"Line one\\nLine two\"\n"
                                              "expect text Hint \"Tilt to steer\"\n"
                                              "expect pressable setlevel 0 true\n"
                                              "expect pressable setlevel 1 false\n"
                                              "expect timescale 1\n"
                                              "expect volume 1\n"
                                              "expect steering TouchButtons\n"
                                              "expect ad banner-load 1\n"
                                              "expect ad banner-show 1\n"
                                              "expect ad video-show 0\n"
                                              "expect banner top-left standard visible\n"
                                              "expect banner top-left smart none\n"
                                              "press Freeze\n"
                                              "frames 1\n"
                                              "expect timescale 0.0001\n"
                                              "set-pref Sound 0.3\n"
                                              "expect pref Sound 0.3\n"
                                              "set-pref Level -1\n"
                                              "expect pref Level -1\n"),
              0)
        << host.err.str();
}

// Measures the number of frames until takes, then replays one frame fewer on a new host. This
// works because a headless run takes the same number of frames each time.
TEST(ScenarioRunner, UntilStopsAtTheFirstFrameTheCheckHolds) {
    auto first = makeHost();
    ASSERT_EQ(first.run("until scene main"), 0) << first.err.str();
    const auto frames = first.engine().frameCount();
    // Two seconds are about 120 frames. The bound catches an until that returned early and keeps
    // the subtraction below from going under zero.
    ASSERT_GT(frames, 100u);

    auto second = makeHost();
    EXPECT_EQ(second.run("frames " + std::to_string(frames - 1) + "\nexpect scene Boot\n"), 0)
        << "one frame fewer is still the boot scene";

    auto already = makeHost();
    ASSERT_EQ(already.run("until scene Boot"), 0);
    EXPECT_EQ(already.engine().frameCount(), 0u) << "a check that holds runs no frame";
}

TEST(ScenarioRunner, UntilGivesUpAfterItsSeconds) {
    auto host = makeHost();
    // The trailing 1 is the time limit in seconds, so 60 frames run. The boot scene logs nothing
    // before its second second is over, which is why the log is reported as empty.
    EXPECT_EQ(host.run("until log click 1"), 1);
    EXPECT_EQ(host.err.str(), "t.scn:1: expected the log line \"click\" within 1 s, found an empty log\n");
    EXPECT_EQ(host.engine().frameCount(), 60u);
}

TEST(ScenarioRunner, StopsAtTheFirstFailure) {
    auto host = makeHost();
    EXPECT_EQ(host.run("expect scene main\nset-pref Level 5\n"), 1);
    // Looks in the store directly: a script check would read 0 for an unwritten preference and
    // could not tell absent from zero.
    EXPECT_FALSE(host.prefs.find("Level").has_value()) << "nothing after the failed command runs";
}

TEST(ScenarioRunner, ReportsAStoreThatCannotKeepAWrite) {
    auto host = makeHost();
    // set-pref reports success only if the store kept the value, so a failed write stops the
    // script at that command and not at some later check.
    host.storeBroken = true;
    EXPECT_EQ(host.run("set-pref Level 5"), 1);
    EXPECT_EQ(host.err.str(), "t.scn:1: expected Level saved, found the store broken\n");
}

TEST(ScenarioRunner, RelaunchKeepsTheStoreAndStartsTheGameOver) {
    auto host = makeHost();
    // The level lives in the store and comes through; steering mode, log and ad counts belong to
    // the session and start over. The final wait shows that the boot sequence runs again in full.
    EXPECT_EQ(host.run(std::string(kInMenu) + "press setlevel 2\n"
                                              "press Steer\n"
                                              "frames 1\n"
                                              "expect steering SteeringWheel\n"
                                              "relaunch\n"
                                              "expect scene Boot\n"
                                              "expect pref Level 2\n"
                                              "expect steering TouchButtons\n"
                                              "expect no-log \"2 chosen\"\n"
                                              // The new launch's network starts counting from nothing.
                                              "expect ad banner-show 0\n"
                                              "frames 1\n"
                                              "expect ad banner-show 1\n"
                                              "wait 2.1\n"
                                              "expect scene main\n"),
              0)
        << host.err.str();
    EXPECT_EQ(host.relaunches, 1);
}

TEST(ScenarioRunner, AdNetworkSettingsOutlastARelaunch) {
    auto host = makeHost();
    // No frame runs in this script, so the values read below are the settings themselves, carried
    // over the relaunch. Interstitial fill was never touched and must stay on.
    ASSERT_EQ(host.run("ad-fill banner off\nad-latency 2\nad-cap 30\nrelaunch\n"), 0) << host.err.str();
    ASSERT_NE(host.ads(), nullptr);
    EXPECT_FALSE(host.ads()->fill(AdKind::Banner));
    EXPECT_TRUE(host.ads()->fill(AdKind::Interstitial));
    EXPECT_DOUBLE_EQ(host.ads()->latency(), 2.0);
    EXPECT_DOUBLE_EQ(host.ads()->frequencyCap(), 30.0);
}

// Asks for an interstitial at scene start, as the game's ad manager does, and says how it went.
class LaunchAds : public Behaviour {
public:
    std::string_view className() const override { return "LaunchAds"; }
    // The callbacks are registered before the load is requested, so the outcome is logged whenever
    // it arrives. The request is made in awake, the earliest point a script's ad settings have to
    // beat.
    void awake() override {
        BannerAdSdk& ads = app().bannerAds();
        const InterstitialAd ad = ads.createInterstitial("unit");
        ads.onInterstitialLoaded(ad, [this](InterstitialAd, const AdEventArgs&) { app().log("loaded"); });
        ads.onInterstitialFailedToLoad(ad, [this](InterstitialAd, const AdFailedToLoadArgs&) { app().log("failed"); });
        ads.loadInterstitial(ad, {});
    }
};

// The expected counts of "loaded" and "failed" log lines. Both are 0 while the request is still
// under way.
struct LaunchCase {
    const char* script;
    int loaded;
    int failed;
};

class LaunchAdverts : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchAdverts, SeeTheNetworkAsTheScriptSetItBeforeTheFirstFrame) {
    test::TestHost host({{"Ads", [](World& w) { w.addBehaviour<LaunchAds>(w.create("Ads")); }}}, "Ads");
    const LaunchCase c = GetParam();
    // Appends the two counts as checks to the case's own script, so a wrong outcome is reported by
    // the runner with its line.
    EXPECT_EQ(host.run(std::string(c.script) + "\nexpect log-count loaded " + std::to_string(c.loaded) +
                       "\nexpect log-count failed " + std::to_string(c.failed) + "\n"),
              0)
        << c.script << "\n"
        << host.err.str();
}

// A latency of 3 s is 180 frames: after 2.9 s (174 frames) nothing has arrived, and after 3 s the
// load is there. A leading check makes the game launch first, so its request goes out with the
// earlier latency. After relaunch, settings can again be given before the new session asks, as the
// last case shows with a failed load.
INSTANTIATE_TEST_SUITE_P(ScenarioRunner, LaunchAdverts,
                         ::testing::Values(LaunchCase{"ad-latency 3\nwait 2.9", 0, 0},
                                           LaunchCase{"ad-latency 3\nwait 3", 1, 0},
                                           LaunchCase{"ad-fill interstitial off\nwait 1", 0, 1},
                                           // Once the game runs, a new latency reaches only later loads.
                                           LaunchCase{"expect scene Ads\nad-latency 3\nwait 0.5", 1, 0},
                                           // The settings are there again before the new launch asks.
                                           LaunchCase{"ad-latency 3\nrelaunch\nwait 2.9", 0, 0},
                                           LaunchCase{"relaunch\nad-fill interstitial off\nwait 1", 0, 1}));

// Ad settings alone do not start the game, since they have to be in place first. The end of the
// script must therefore start it, or the caller would be left without an engine to ask.
TEST(ScenarioRunner, AScriptOfAdSettingsAloneStillLaunchesTheGame) {
    auto host = makeHost();
    ASSERT_EQ(host.run("ad-latency 1\n"), 0) << host.err.str();
    EXPECT_TRUE(host.launched());
    EXPECT_EQ(host.engine().currentScene(), "Boot");
}

TEST(ScenarioRunner, AdCommandsAndChecksWithoutANetworkSaySo) {
    auto host = makeHost();
    // Has to be set before the first run, which launches the session. A check for 0 events fails
    // too: without a network there is no count, and treating that as 0 would let the check pass
    // for the wrong reason.
    host.withAds = false;
    EXPECT_EQ(host.run("ad-fill video off"), 1);
    EXPECT_EQ(host.err.str(), "t.scn:1: expected the simulated ad network for ad-fill, found it not available\n");
    EXPECT_EQ(host.run("expect ad banner-show 0"), 1);
    EXPECT_EQ(host.err.str(),
              "t.scn:1: expected ad event banner-show 0 times, found no simulated ad network (not available)\n");
}

TEST(ScenarioRunner, DrivingCommandsReachTheVehicle) {
    auto host = makeHost();
    test::RecordingVehicle vehicle;
    // Without a vehicle here, drive and autopilot fail as "not available", as the failure table
    // expects.
    host.driven = &vehicle;
    EXPECT_EQ(host.run("drive 0.5 -1\ntouch Zone\nleave\nautopilot on\nautopilot off\nrclick Tractor1\ndrive 0 0\n"), 0)
        << host.err.str();
    // The recorded calls must match in order and number, so a command that was dropped, doubled or
    // merged with its neighbour shows. The list is compared before the failing touch below is
    // sent.
    EXPECT_EQ(vehicle.calls, (std::vector<std::string>{"drive 0.5 -1", "touch Zone", "leave", "autopilot on",
                                                       "autopilot off", "rclick Tractor1", "drive 0 0"}));
    EXPECT_EQ(host.run("touch Nowhere"), 1);
    EXPECT_EQ(host.err.str(), "t.scn:1: expected an active trigger tagged Nowhere, found none\n");
}

TEST(ScenarioRunner, DumpWritesTheStateAsOneJsonLine) {
    auto host = makeHost();
    ASSERT_EQ(host.run(std::string(kInMenu) + "set-pref Sound 0.1\nset-pref Level 3\ndump\n"), 0) << host.err.str();
    const std::string out = host.out.str();
    ASSERT_FALSE(out.empty());
    // The first line break must be the last character, which proves that the dump is a single line
    // and is properly ended.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    const auto state = nlohmann::json::parse(out);
    EXPECT_EQ(state["scene"], "main");
    EXPECT_EQ(state["timeScale"], 1.0);
    EXPECT_EQ(state["masterVolume"], 1.0);
    EXPECT_EQ(state["steering"], "TouchButtons");
    // 0.1 has to come out as written, not as the longer decimal of the nearest float, and Level
    // must stay an integer in the JSON.
    EXPECT_EQ(state["store"], nlohmann::json::parse(R"({"Level":3,"Sound":0.1})"));
    EXPECT_TRUE(state["store"]["Level"].is_number_integer());
    EXPECT_EQ(state["activePanels"], nlohmann::json::parse(R"(["LevelPanel"])"));
    EXPECT_EQ(state["texts"]["Title"], "Furrow");
    EXPECT_EQ(state["texts"]["Title2"], "Line one\nLine two");
    EXPECT_FALSE(state["texts"].contains("Hint")) << "the settings panel is closed";
    EXPECT_EQ(state["texts"]["b[2]/Label"], "3") << "a shared name goes under its parent's";
    EXPECT_EQ(state["adEvents"]["banner-show"], 1);
    EXPECT_EQ(state["adEvents"]["interstitial-load"], 0);
    // Every element on screen in drawing order, in pixels of the 1280 x 720 screen: the test's
    // rects are 100 x 100 about the centre. The banner comes last, over the canvas.
    const auto& ui = state["ui"];
    ASSERT_TRUE(ui.is_array());
    // A 100 x 100 rect in the centre starts at ((1280 - 100) / 2, (720 - 100) / 2) = (590, 310).
    // The list starts with b[0] because canvas and panel have a rect but nothing to draw.
    EXPECT_EQ(ui.front(), nlohmann::json::parse(R"({"name":"b[0]","kind":"button","rect":[590.0,310.0,100.0,100.0]})"));
    EXPECT_EQ(ui[1]["name"], "b[0]/Label");
    EXPECT_EQ(ui[1]["kind"], "text");
    EXPECT_EQ(ui.back(),
              nlohmann::json::parse(R"({"name":"top-left standard","kind":"banner","rect":[0.0,0.0,384.0,60.0]})"));
    for (const auto& e : ui) EXPECT_NE(e["name"], "Back") << "the settings panel is closed";
}

// Two buttons with labels, side by side in the lower left, and a text; the settings button's
// panel covers the screen and brings a small button of its own.
void buildScreen(World& w) {
    SceneObject menuObject = w.create("Menu");
    Menu& menu = w.addBehaviour<Menu>(menuObject);
    SceneObject canvas = w.create("Canvas");
    canvas.components()->canvas = CanvasData{};
    canvas.components()->rect = RectData{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    // Anchors at (0, 0) and a pivot in the middle: `at` is the centre of the rect, measured from
    // the lower left corner. The first button, at (200, 200) and 200 x 90, covers x 100 to 300 and
    // y 155 to 245; the second starts at x 320, leaving a gap of 20.
    const auto place = [](SceneObject o, Vec2 at, Vec2 size) {
        o.components()->rect = RectData{{0, 0}, {0, 0}, {0.5f, 0.5f}, at, size};
        return o;
    };
    for (int i = 0; i < 2; ++i) {
        SceneObject b = place(button(w, "b[" + std::to_string(i) + "]", canvas, {{menuObject, "setlevel", i, {}}}),
                              {200.0f + 220.0f * static_cast<float>(i), 200}, {200, 90});
        SceneObject label = text(w, "Label", b, std::to_string(i + 1));
        // Stretched over its button, so the label moves along when a test moves the button.
        label.components()->rect = RectData{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
        label.components()->text->font = Font{"DejaVuSans-Bold"};
    }
    SceneObject settings = w.create("SettingsPanel", canvas);
    // Created after the buttons and stretched over the canvas, so it is drawn on top of them. Its
    // image is what covers them; Back is a child of the panel and stays in front.
    settings.components()->rect = RectData{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    settings.components()->image = ImageData{{0, 0, 0, 0.9f}, {}};
    place(button(w, "Back", settings, {{menuObject, "Back", {}, {}}}), {640, 300}, {120, 40});
    menu.settingsPanel = settings;
}

TEST(ScenarioRunner, ScreenChecksNameWhatDoesNotFit) {
    test::TestHost host({{"Boot", buildBoot}, {"main", buildScreen}}, "Boot");
    // The checks measure real letters, so without the font the messages below could not be
    // expected to match.
    if (FontCache().atlas("DejaVuSans-Bold", 16) == nullptr) GTEST_SKIP() << "DejaVuSans-Bold.ttf is not installed";
    // The panel covers the two buttons: only its own small button counts, 40 pixels high.
    ASSERT_EQ(host.run(std::string(kInMenu) + "expect ui-fits\nexpect ui-sizes 40 12\nexpect ui-sizes 48 12\n"), 1);
    EXPECT_EQ(host.err.str(),
              "t.scn:4: expected controls of 48 px and letters of 12 px at least on the 1280x720 screen, found button "
              "Back is 120 x 40 px, under 48 px for a finger\n");
    // With the panel closed the two level buttons count again. At 90 px high they pass the 48, so
    // the letters of 32 px are what fails against 40, and the message lists both labels.
    ASSERT_EQ(host.run("press Back\nframes 1\nexpect ui-fits\nexpect ui-sizes 48 40\n"), 1);
    EXPECT_EQ(host.err.str(),
              "t.scn:4: expected controls of 48 px and letters of 40 px at least on the 1280x720 screen, found text "
              "b[0]/Label has letters of 32 px, under 40 px; text b[1]/Label has letters of 32 px, under 40 px\n");
    // Moved up into the corner, the first button goes over the top edge and under the boot scene's banner.
    World& world = host.engine().world();
    // Centred at y 680 with a height of 90, the button reaches y 725, 5 px past the top of 720. It
    // spans x 50 to 250 and thus meets the banner, 384 x 60 in the top left corner. One failure
    // lists the three problems together, joined by semicolons.
    world.handle(world.find("b[0]")).components()->rect->anchoredPosition = {150, 680};
    ASSERT_EQ(host.run("until ui-fits 0.1\n"), 1);
    EXPECT_EQ(host.err.str(),
              "t.scn:1: expected everything on the 1280x720 screen to fit within 0.1 s, found button b[0] runs off "
              "the screen at the top; button b[0] overlaps banner top-left standard; text b[0]/Label overlaps banner "
              "top-left standard\n");
}

}  // namespace
}  // namespace furrow
