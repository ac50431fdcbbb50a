/*
 * Covers the menu controller's sound, steering and garage handlers. Scene start either writes the
 * first-launch defaults or applies what was saved, and the handlers then change the engine, the
 * stored keys and the objects on screen together, so the tests compare these side by side. Where
 * cases share one scene, the state is put back before each of them, since a handler leaves its
 * changes behind for the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu_scene.hpp"
#include "state/keys.hpp"

namespace furrow {
namespace {

using test::MenuScene;

struct Settings : ::testing::Test {
    Settings() : scene(t) {}
    levelSelection& m() { return *scene.menu; }
    // Sets the buttons directly without going through CarControl, so a case can begin from a
    // combination that the handler itself would not leave.
    void setPressable(bool steer, bool tilt, bool both) {
        Button(m().Steer).setInteractable(steer);
        Button(m().Tilt).setInteractable(tilt);
        Button(m().Both).setInteractable(both);
    }

    test::TestWorld t;
    MenuScene scene;
};

TEST_F(Settings, FirstLaunchWritesTheDefaultsAndPicksTheSteeringWheel) {
    // The volume and both sound icons begin opposite to the defaults, so that each default must
    // really be applied to pass.
    t.engine.setMasterVolume(0.2f);
    scene.arrange(false);
    m().SoundOn.setActive(false);
    m().SoundOff.setActive(true);
    // Tilt is made not pressable while Both keeps its state. Finding them still different
    // afterwards shows that the first launch touches Steer alone.
    Button(m().Tilt).setInteractable(false);
    // No frame follows, so the defaults have to be in place by the end of the scene-start calls.
    t.startScene();
    EXPECT_FLOAT_EQ(t.engine.masterVolume(), 1.0f);
    EXPECT_TRUE(m().SoundOn.activeSelf());
    EXPECT_FALSE(m().SoundOff.activeSelf());
    EXPECT_FALSE(scene.pressable(m().Steer));
    EXPECT_FALSE(scene.pressable(m().Tilt)) << "left as the scene set it";
    EXPECT_TRUE(scene.pressable(m().Both)) << "left as the scene set it";
    EXPECT_EQ(t.engine.steeringInputMode(), SteeringInputMode::SteeringWheel);
    EXPECT_EQ(t.prefs.getFloat(keys::Sound), 1.0f);
    EXPECT_EQ(t.prefs.getInt(keys::S1), 1);
}

TEST_F(Settings, LaterLaunchesApplyOnlyAnExactSavedSoundAndLeaveSteeringAlone) {
    struct Case {
        float sound;
        float volume;  // after scene start, from 0.3 before
        bool soundOn;
        bool soundOff;  // from SoundOn shown, SoundOff shown before
    };
    // A saved 1 or 0 sets the volume and leaves one icon showing. With 0.5 or 0.99 the volume
    // stays at the 0.3 given below and both icons stay up, so near to full does not count as full.
    const Case cases[] = {
        {1.0f, 1.0f, true, false},
        {0.0f, 0.0f, false, true},
        {0.5f, 0.3f, true, true},
        {0.99f, 0.3f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        test::TestWorld w;
        MenuScene s(w);
        // This key is what marks an earlier launch; the first launch leaves it at 1.
        w.prefs.setInt(keys::S1, 1);
        w.prefs.setFloat(keys::Sound, c.sound);
        w.engine.setMasterVolume(0.3f);
        // Tilt steering differs from the first-launch default, so applying that default again
        // would be noticed.
        w.engine.setSteeringInputMode(SteeringInputMode::GyroTilt);
        s.menu->SoundOn.setActive(true);
        s.menu->SoundOff.setActive(true);
        s.start();
        EXPECT_FLOAT_EQ(w.engine.masterVolume(), c.volume);
        EXPECT_EQ(s.menu->SoundOn.activeSelf(), c.soundOn);
        EXPECT_EQ(s.menu->SoundOff.activeSelf(), c.soundOff);
        EXPECT_EQ(w.engine.steeringInputMode(), SteeringInputMode::GyroTilt);
        EXPECT_TRUE(s.pressable(s.menu->Steer));
        EXPECT_EQ(w.prefs.getFloat(keys::Sound), c.sound) << "nothing written";
    }
}

TEST_F(Settings, ToggleSwitchesOnlyFromExactlyFullOrMute) {
    struct Case {
        float before;
        float after;
        bool soundOff;
        bool soundOn;
        float written;  // -1: nothing written
    };
    const Case cases[] = {
        {1.0f, 0.0f, true, false, 0.0f},
        {0.0f, 1.0f, false, true, 1.0f},
        {0.4f, 0.4f, true, true, -1.0f},
        {0.999f, 0.999f, true, true, -1.0f},
    };
    scene.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        t.engine.setMasterVolume(c.before);
        // -1 is no volume the toggle writes, so finding it afterwards means nothing was stored. As
        // it is the same in each case, the toggle must be deciding by the engine's volume and not
        // by the saved one.
        t.prefs.setFloat(keys::Sound, -1.0f);
        m().SoundOn.setActive(true);
        m().SoundOff.setActive(true);
        m().SetSound();
        EXPECT_FLOAT_EQ(t.engine.masterVolume(), c.after);
        EXPECT_EQ(m().SoundOff.activeSelf(), c.soundOff);
        EXPECT_EQ(m().SoundOn.activeSelf(), c.soundOn);
        EXPECT_EQ(t.prefs.getFloat(keys::Sound), c.written);
    }
}

TEST_F(Settings, SliderThenToggleActsOnlyWhenTheSliderReachedAnEnd) {
    SceneObject slider = t.create("Volume");
    slider.components()->slider = SliderData{0.0f, 1.0f, 1.0f, {Binding{scene.host, "Sound", {}, {}}}};
    SceneObject toggle = scene.button("SetSound");
    scene.start();

    // The slide and the click get a frame each, so the toggle sees the volume the slider has set.
    // At 0.4 the press changes nothing, neither the volume nor the store.
    t.engine.queueSlide(slider, 0.4f);
    t.frame();
    EXPECT_FLOAT_EQ(t.engine.masterVolume(), 0.4f);
    EXPECT_EQ(t.prefs.getFloat(keys::Sound), 0.4f);
    t.engine.queueClick(toggle);
    t.frame();
    EXPECT_FLOAT_EQ(t.engine.masterVolume(), 0.4f) << "0.4 is neither full nor mute";
    EXPECT_EQ(t.prefs.getFloat(keys::Sound), 0.4f);

    // Dragged to its end, the slider gives exactly 1, which the toggle takes as full and turns
    // into 0.
    t.engine.queueSlide(slider, 1.0f);
    t.frame();
    t.engine.queueClick(toggle);
    t.frame();
    EXPECT_EQ(t.engine.masterVolume(), 0.0f);
    EXPECT_EQ(t.prefs.getFloat(keys::Sound), 0.0f);
    EXPECT_TRUE(m().SoundOff.activeSelf());
    EXPECT_FALSE(m().SoundOn.activeSelf());
}

TEST_F(Settings, CarControlMakesTheModeInForceTheOneButtonNotPressable) {
    struct Case {
        int a;
        SteeringInputMode mode;
        bool steer, tilt, both;
    };
    // Before each case: mode GyroTilt, Steer pressable, Tilt not, Both not.
    const Case cases[] = {
        {0, SteeringInputMode::SteeringWheel, false, true, true},
        {1, SteeringInputMode::TouchButtons, true, true, false},
        {2, SteeringInputMode::GyroTilt, true, false, true},
        {3, SteeringInputMode::GyroTilt, true, false, false},
        {-1, SteeringInputMode::GyroTilt, true, false, false},
    };
    scene.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        // The starting state is restored for each case. For 2 the mode is already tilt, so the
        // proof that the handler ran is Both becoming pressable; for 3 and -1 it stays as it was,
        // and so does the rest.
        t.engine.setSteeringInputMode(SteeringInputMode::GyroTilt);
        setPressable(true, false, false);
        SceneObject b = scene.button("CarControl", c.a);
        t.engine.queueClick(b);
        t.frame();
        EXPECT_EQ(t.engine.steeringInputMode(), c.mode);
        EXPECT_EQ(scene.pressable(m().Steer), c.steer);
        EXPECT_EQ(scene.pressable(m().Tilt), c.tilt);
        EXPECT_EQ(scene.pressable(m().Both), c.both);
    }
}

TEST_F(Settings, GarageHandlersChangeExactlyTheirObjectsAndTheCarKey) {
    struct Case {
        const char* handler;
        std::map<std::string, bool> changes;
        // This marks a handler that must leave the car key alone; the check below then looks for
        // the 7 written beforehand, which is neither of the two cars.
        int carNo;  // -1: not written
    };
    const Case cases[] = {
        {"ActiveGarage",
         {{"main", false}, {"VechilePannel", true}, {"Tractor1", true}, {"Next", true}, {"Back", false}},
         0},
        {"Off_Garage", {{"main", true}, {"VechilePannel", false}}, -1},
        {"BackCar",
         {{"LockedButton", false}, {"Tractor2", false}, {"Tractor1", true}, {"Next", true}, {"Back", false}},
         0},
        {"PlayGame", {{"VechilePannel", false}, {"Tractor1", false}, {"Tractor2", false}, {"levelsel", true}}, -1},
        {"BackVechile", {{"VechilePannel", false}, {"Tractor1", false}, {"Tractor2", false}, {"levelsel", true}}, -1},
    };
    scene.start();
    for (const Case& c : cases) {
        for (const bool from : {true, false}) {
            SCOPED_TRACE(std::string(c.handler) + (from ? " from all shown" : " from all hidden"));
            t.prefs.setInt(keys::CarNo, 7);
            scene.arrange(from);
            std::map<std::string, bool> expected = scene.arrangement();
            // Objects that the case does not name must keep their state. Off_Garage, for example,
            // names just two, so the tractors stay as they were.
            for (const auto& [name, shown] : c.changes) expected[name] = shown;
            ASSERT_TRUE(m().invoke(c.handler));
            EXPECT_EQ(scene.arrangement(), expected);
            EXPECT_EQ(t.prefs.getInt(keys::CarNo), c.carNo < 0 ? 7 : c.carNo);
        }
    }
}

TEST_F(Settings, NextCarShowsTheLockUntilMissionSevenIsOpen) {
    struct Case {
        int missionCheck;
        bool lock;
    };
    // 6 and 7 are the two sides of the limit: the lock shows at 6 and is gone at 7.
    const Case cases[] = {{0, true}, {6, true}, {7, false}, {12, false}};
    scene.start();
    for (const Case& c : cases) {
        // The lock is tried from both states because NextCar must hide it as well as show it. With
        // 7 stored and the lock showing before, a handler that could only show it would fail.
        for (const bool lockBefore : {true, false}) {
            SCOPED_TRACE(testing::Message() << "MissionCheck " << c.missionCheck << ", lock before " << lockBefore);
            t.prefs.setInt(keys::MissionCheck, c.missionCheck);
            // Each pass goes back to the first car, or the 1 left by the pass before would satisfy
            // the last check.
            t.prefs.setInt(keys::CarNo, 0);
            m().LockedButton.setActive(lockBefore);
            m().Tractor1.setActive(true);
            m().Tractor2.setActive(false);
            m().Next.setActive(true);
            m().Back.setActive(false);
            m().NextCar();
            EXPECT_EQ(m().LockedButton.activeSelf(), c.lock);
            EXPECT_TRUE(m().Tractor2.activeSelf());
            EXPECT_FALSE(m().Tractor1.activeSelf());
            EXPECT_FALSE(m().Next.activeSelf());
            EXPECT_TRUE(m().Back.activeSelf());
            EXPECT_EQ(t.prefs.getInt(keys::CarNo), 1) << "chosen whether or not it is locked";
        }
    }
}

TEST_F(Settings, ReopeningTheGarageAfterLeavingOnTheSecondTractorStartsOnTheFirst) {
    // 2 is below the limit of 7, so NextCar shows the lock on the second tractor.
    t.prefs.setInt(keys::MissionCheck, 2);
    scene.start();
    m().ActiveGarage();
    m().NextCar();
    ASSERT_TRUE(m().LockedButton.activeSelf());
    m().Off_Garage();
    EXPECT_TRUE(m().Tractor2.activeSelf()) << "leaving to the main panel leaves the displays";
    EXPECT_EQ(t.prefs.getInt(keys::CarNo), 1);
    // Opening the garage resets the tractors, the arrows and the car key but does not touch the
    // lock. Of the garage handlers, it is BackCar that hides the lock when going back to the first
    // tractor.
    m().ActiveGarage();
    EXPECT_TRUE(m().Tractor1.activeSelf());
    EXPECT_TRUE(m().Next.activeSelf());
    EXPECT_FALSE(m().Back.activeSelf());
    EXPECT_TRUE(m().LockedButton.activeSelf()) << "the lock keeps its state";
    EXPECT_EQ(t.prefs.getInt(keys::CarNo), 0);
}

}  // namespace
}  // namespace furrow
