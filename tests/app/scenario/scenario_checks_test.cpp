/*
 * Tests the script checks for sliders, world positions and banners against small scenes built in
 * code. Single-line cases come from tables: the scene or the ad network is prepared, one line is
 * run, and expectOutcome compares both the exit code and the complete error text. Cases that need
 * time to pass use until, and count the frames it ran.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scenario_test_host.hpp"

namespace furrow {
namespace {

// Gives a slider something to be bound to. The handler discards its value, since the checks read
// the slider itself.
class Knob : public Behaviour {
public:
    std::string_view className() const override { return "Knob"; }
    Knob() { bind("Volume", &Knob::Volume); }
    void Volume(float /*v*/) {}
};

// Moves its object one metre along x every frame.
class Runner : public Behaviour {
public:
    std::string_view className() const override { return "Runner"; }
    void update() override {
        // Starting from x = 0, the object stands at x = n after n frames, which lets a test read
        // the frame count from a position.
        const Vec3 p = transform().position();
        transform().setPosition({p.x + 1.0f, p.y, p.z});
    }
};

// The range is fixed at 0 to 1. With no bindings the slider can still be checked by object name,
// but slide cannot find it, as slide looks for a bound handler.
SceneObject slider(World& w, std::string name, float value, bool active, std::vector<Binding> bindings = {}) {
    SceneObject o = w.create(std::move(name), {}, active);
    o.components()->rect = RectData{};
    o.components()->slider = SliderData{0.0f, 1.0f, value, std::move(bindings)};
    return o;
}

void buildYard(World& w) {
    SceneObject knobObject = w.create("KnobOwner");
    w.addBehaviour<Knob>(knobObject);
    // The object is called Knob and its handler Volume, so "expect slider Knob" and "slide Volume"
    // reach the same slider by different names.
    slider(w, "Knob", 0.25f, true, {{knobObject, "Volume", {}, {}}});
    // The same name twice: the active one is what the player sees.
    slider(w, "Twin", 0.9f, false);
    slider(w, "Twin", 0.1f, true);
    // Exists but has no slider, which must be reported differently from a name that is not in the
    // scene.
    w.create("Label");

    // A child's position is checked in the world, not against its parent.
    SceneObject shed = w.create("Shed");
    shed.transform().setPosition({10.0f, 0.0f, 0.0f});
    // World position is (10 + 1, 2, 3) = (11, 2, 3). The case that asks for the local (1, 2, 3)
    // must fail, 10 m away.
    SceneObject crate = w.create("Crate", shed);
    crate.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    w.addBehaviour<Runner>(w.create("Runner"));
}

test::TestHost yard() { return test::TestHost({{"Yard", buildYard}}, "Yard"); }

// Runs one line: it holds when `failure` is empty, else fails with that message.
void expectOutcome(test::TestHost& host, const char* line, std::string_view failure) {
    // Comparing the whole error text also proves that a check that holds prints nothing and that a
    // failing one prints a single message.
    EXPECT_EQ(host.run(line), failure.empty() ? 0 : 1) << line;
    EXPECT_EQ(host.err.str(), failure.empty() ? std::string() : std::string(failure) + "\n");
}

struct CheckCase {
    const char* line;
    const char* failure;  // empty when the check holds
};

class SliderAndPosition : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SliderAndPosition, HoldOrSayWhatWasFound) {
    auto host = yard();
    expectOutcome(host, GetParam().line, GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    ScenarioChecks, SliderAndPosition,
    ::testing::Values(
        CheckCase{"expect slider Knob 0.25", ""}, CheckCase{"expect slider Knob 0.2500009", ""},
        CheckCase{"expect slider Knob 0.26", "t.scn:1: expected slider Knob at 0.26, found 0.25"},
        CheckCase{"expect slider Twin 0.1", ""},
        CheckCase{"expect slider Label 0", "t.scn:1: expected slider Label at 0, found no slider on Label"},
        CheckCase{"expect slider Nope 0", "t.scn:1: expected slider Nope at 0, found no object named Nope"},
        CheckCase{"expect position Crate 11 2 3 0.001", ""},
        // The tolerance is a distance, and its edge counts as within.
        CheckCase{"expect position Crate 11 2 3.5 0.5", ""}, CheckCase{"expect position Crate 11.375 2.5 3 0.625", ""},
        CheckCase{"expect position Crate 11 2 3.75 0.5",
                  "t.scn:1: expected Crate within 0.5 m of (11, 2, 3.75), found (11, 2, 3), 0.75 m away"},
        CheckCase{"expect position Crate 1 2 3 0.5",
                  "t.scn:1: expected Crate within 0.5 m of (1, 2, 3), found (11, 2, 3), 10 m away"},
        CheckCase{"expect position Nope 0 0 0 1",
                  "t.scn:1: expected Nope within 1 m of (0, 0, 0), found no object named Nope"}));

TEST(ScenarioChecks, SliderAndPositionWaitWithUntil) {
    auto host = yard();
    EXPECT_EQ(host.run("slide Volume 0.75\nexpect slider Knob 0.25\nuntil slider Knob 0.75 0.1\n"), 0)
        << host.err.str();
    EXPECT_EQ(host.engine().frameCount(), 1u) << "the slide takes effect in the next frame";

    auto runner = yard();
    EXPECT_EQ(runner.run("until position Runner 5 0 0 0.001 1\n"), 0) << runner.err.str();
    EXPECT_EQ(runner.engine().frameCount(), 5u);
    // The same host goes on from x = 5. 0.05 s is 3 frames at 60 a second, so the object ends at x
    // = 8, 9 m from -1. Line numbers start again at 1 for this run.
    EXPECT_EQ(runner.run("until position Runner -1 0 0 0.5 0.05\n"), 1);
    EXPECT_EQ(runner.err.str(),
              "t.scn:1: expected Runner within 0.5 m of (-1, 0, 0) within 0.05 s, found (8, 0, 0), 9 m away\n");
}

struct BannerCase {
    std::vector<BannerState> views;  // top-left standard, oldest first
    const char* line;
    const char* failure;  // empty when the check holds
};

class BannerViews : public ::testing::TestWithParam<BannerCase> {};

// Views from every ad manager count, not only the newest: a duplicate manager's hidden view
// does not hide the banner another manager shows.
TEST_P(BannerViews, AnyVisibleShowsAndNoneLeftIsNone) {
    test::TestHost host({{"Empty", [](World&) {}}}, "Empty");
    const BannerCase c = GetParam();
    SimulatedAdNetwork& ads = *host.ads();
    for (const BannerState state : c.views) {
        // A new view counts as visible without being loaded or shown, so the Visible state needs
        // no further call.
        const BannerView view = ads.createBanner("unit", AdSize::standard(), AdPosition::TopLeft);
        if (state == BannerState::Hidden) ads.hideBanner(view);
        if (state == BannerState::Destroyed) ads.destroyBanner(view);
    }
    expectOutcome(host, c.line, c.failure);
}

using enum BannerState;
// One visible view is enough for visible; with none visible, one hidden view is enough for hidden;
// destroyed views alone, or no views, give none. The counts in brackets explain the answer when
// several views or destroyed ones are behind it.
INSTANTIATE_TEST_SUITE_P(
    ScenarioChecks, BannerViews,
    ::testing::Values(BannerCase{{Visible, Hidden}, "expect banner top-left standard visible", ""},
                      BannerCase{
                          {Visible, Hidden},
                          "expect banner top-left standard hidden",
                          "t.scn:1: expected banner top-left standard hidden, found visible (1 of 2 views visible)"},
                      BannerCase{{Hidden, Hidden}, "expect banner top-left standard hidden", ""},
                      BannerCase{{Hidden, Destroyed}, "expect banner top-left standard hidden", ""},
                      BannerCase{{Visible, Destroyed}, "expect banner top-left standard visible", ""},
                      BannerCase{{Destroyed}, "expect banner top-left standard none", ""},
                      BannerCase{{Destroyed, Destroyed},
                                 "expect banner top-left standard visible",
                                 "t.scn:1: expected banner top-left standard visible, found none (2 destroyed)"},
                      BannerCase{{}, "expect banner top-left standard none", ""},
                      // Another size or position is another banner.
                      BannerCase{{Visible}, "expect banner top-left medium-rectangle none", ""},
                      BannerCase{{Visible}, "expect banner top standard none", ""}));

}  // namespace
}  // namespace furrow
