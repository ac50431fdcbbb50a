#include <gtest/gtest.h>

#include "menu/lock_gate.hpp"
#include "menu/slider_from_pref.hpp"
#include "state/keys.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// The garage's lock on the second tractor and the three ways on that it guards.
struct Garage : ::testing::Test {
    void build(bool lockShown) {
        lock = t.create("LockedButton", {}, lockShown);
        guarded = {t.create("DriveButton"), t.create("BackButton"), t.create("MapButton")};
        t.add<LockGate>(lock).guarded = guarded;
        t.startScene();
    }
    void expectGuarded(bool active) const {
        for (const SceneObject& o : guarded) EXPECT_EQ(o.activeSelf(), active) << o.name();
    }

    test::TestWorld t;
    SceneObject lock;
    std::vector<SceneObject> guarded;
};

TEST_F(Garage, WhileTheLockShowsWhatItGuardsIsOff) {
    build(true);
    expectGuarded(false);
    lock.setActive(false);
    expectGuarded(true);
    lock.setActive(true);
    expectGuarded(false);
}

TEST_F(Garage, ALockHiddenWhenTheMenuOpensLeavesItsButtonsAsBuilt) {
    build(false);
    expectGuarded(true);
    lock.setActive(true);
    expectGuarded(false);
}

// Writes the stored volume in its scene-start call, as the menu's first launch does.
class WritesVolume : public Behaviour {
public:
    float value = 0.0f;
    [[nodiscard]] std::string_view className() const override { return "WritesVolume"; }
    void awake() override { app().prefs().setFloat(keys::Sound, value); }
};

TEST(SliderFromPref, ShowsTheStoredValueWithinTheSliderRangeOnTheFirstFrame) {
    struct Case {
        float stored;
        float shown;
    };
    for (const Case c : {Case{0.35f, 0.35f}, Case{0.0f, 0.0f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.stored);
        test::TestWorld t;
        SceneObject volume = t.create("VolumeSlider");
        volume.components()->slider = SliderData{0.0f, 1.0f, 0.5f, {}};
        t.add<SliderFromPref>(volume).key = std::string(keys::Sound);
        // Later in scene order: the value is read after every scene-start call has written.
        t.add<WritesVolume>(t.create("levelSelection")).value = c.stored;
        t.startScene();
        EXPECT_FLOAT_EQ(Slider(volume).value(), 0.5f) << "not before its first frame";
        t.frame();
        EXPECT_FLOAT_EQ(Slider(volume).value(), c.shown);
    }
}

}  // namespace
}  // namespace furrow
