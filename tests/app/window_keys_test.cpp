// What the window loop does besides drawing, on the real game run headless: the frame clock,
// screenshot names, the pause and camera keys, and the engine hum's speed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/window_loop.hpp"
#include "headless_game.hpp"

namespace furrow {
namespace {

TEST(WindowFrameClock, LongFramesAreCutAndNonsenseCountsAsNothing) {
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1.0 / 60.0},
        {kLongestFrame, kLongestFrame},
        {2.5, kLongestFrame},
        {0.0, 0.0},
        {-0.01, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), kLongestFrame},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(clampFrameSeconds(c.in), c.out) << c.in;
}

class ScreenshotFolder : public ::testing::Test {
protected:
    ScreenshotFolder() {
        m_dir = std::filesystem::temp_directory_path() /
                ("furrow-shots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~ScreenshotFolder() override { std::filesystem::remove_all(m_dir); }
    void touch(const std::string& name) { std::ofstream(m_dir / name) << "x"; }

    std::filesystem::path m_dir;
};

TEST_F(ScreenshotFolder, FirstShotIsNumberOne) { EXPECT_EQ(nextScreenshotName(m_dir), "furrow-0001.png"); }

TEST_F(ScreenshotFolder, NextShotGoesPastTheHighestNumberAndIgnoresOtherFiles) {
    for (const char* name : {"furrow-0001.png", "furrow-0007.png", "furrow-0042.jpg", "furrow-x.png", "furrow-.png",
                             "furrow-0099.png.bak", "other-0100.png"})
        touch(name);
    // A gap is not filled: names keep the order the shots were taken in.
    EXPECT_EQ(nextScreenshotName(m_dir), "furrow-0008.png");
}

TEST_F(ScreenshotFolder, NumbersGrowPastFourDigits) {
    touch("furrow-9999.png");
    EXPECT_EQ(nextScreenshotName(m_dir), "furrow-10000.png");
}

// Past the largest int and past any machine word, the next shot is still one more and never
// reuses a name.
TEST_F(ScreenshotFolder, NumbersNeverOverflowOntoATakenName) {
    struct Case {
        const char* highest;
        const char* next;
    };
    const Case cases[] = {
        {"furrow-2147483647.png", "furrow-2147483648.png"},
        {"furrow-18446744073709551615.png", "furrow-18446744073709551616.png"},
        {"furrow-999999999999999999999999999999.png", "furrow-1000000000000000000000000000000.png"},
        {"furrow-00000000000000000000000000000041.png", "furrow-0042.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        for (const char* other : {"furrow-0001.png", "furrow--5.png", "furrow-+7.png", c.highest}) touch(other);
        const std::string next = nextScreenshotName(m_dir);
        EXPECT_EQ(next, c.next);
        EXPECT_FALSE(std::filesystem::exists(m_dir / next));
    }
}

TEST_F(ScreenshotFolder, MissingFolderStartsAtOne) { EXPECT_EQ(nextScreenshotName(m_dir / "gone"), "furrow-0001.png"); }

// The game, headless, driven into tow mission 0 by a script.
class WindowKeys : public test::HeadlessGame {
protected:
    void intoMission() {
        run("ad-fill interstitial off\nwait 2.5\npress ActiveLevelFromMain\nframes 1\npress setlevel 0\n"
            "until scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\n");
    }
};

TEST_F(WindowKeys, EscapePausesAndThenResumes) {
    intoMission();
    ASSERT_FLOAT_EQ(engine().timeScale(), 1.0f);
    EXPECT_TRUE(pauseOrResume(engine()));
    host->frame();
    // The pause button's own handler ran: the game is all but frozen and its panel is up.
    EXPECT_FLOAT_EQ(engine().timeScale(), 0.0001f);
    run("expect active Paused\n");
    EXPECT_TRUE(pauseOrResume(engine()));
    host->frame();
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    run("expect inactive Paused\n");
}

TEST_F(WindowKeys, EscapeOverAResultPanelDoesNothing) {
    intoMission();
    run("touch Water\nuntil active GameOverPanel 3\n");
    EXPECT_FALSE(pauseOrResume(engine()));
    host->frame();
    run("expect inactive Paused\nexpect timescale 1\n");
}

TEST_F(WindowKeys, EscapeInTheMenuDoesNothing) {
    run("wait 2.5\nexpect scene main\n");
    EXPECT_FALSE(pauseOrResume(engine()));
    host->frame();
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
}

TEST_F(WindowKeys, CameraKeyPressesTheCameraButton) {
    intoMission();
    const SceneObject before = engine().mainCamera();
    ASSERT_TRUE(before);
    EXPECT_TRUE(pressBoundButton(engine(), "CameraChange"));
    host->frame();
    EXPECT_NE(engine().mainCamera().id(), before.id());
}

TEST_F(WindowKeys, PressingAnUnboundHandlerFindsNothing) {
    intoMission();
    EXPECT_FALSE(pressBoundButton(engine(), "NoSuchHandler"));
}

TEST_F(WindowKeys, EngineHumFollowsTheDrivenTractor) {
    VehicleDriver& driver = dynamic_cast<VehicleDriver&>(*host->vehicle());
    run("wait 2.5\n");
    // The menu has nothing to drive: no hum.
    EXPECT_FALSE(driveSoundOf(engine().world(), driver.drivenVehicle()).running);

    intoMission();
    const SceneObject tractor = driver.drivenVehicle();
    ASSERT_TRUE(tractor);
    // Standing still with the throttle let go: idling.
    const DriveSound idle = driveSoundOf(engine().world(), tractor);
    ASSERT_TRUE(idle.running);
    EXPECT_LT(engineTone(idle).rpm, 0.05f);
    // A held throttle revs it before the wheels catch up, and the engine gives all it has.
    run("drive 1 0\nframes 2\n");
    const DriveSound pulling = driveSoundOf(engine().world(), tractor);
    EXPECT_LT(pulling.speed, 0.05f);
    EXPECT_GE(engineTone(pulling).rpm, 0.3f);
    EXPECT_FLOAT_EQ(pulling.load, 1.0f);
    run("wait 3\n");
    const DriveSound moving = driveSoundOf(engine().world(), tractor);
    EXPECT_GT(moving.speed, 0.3f);
    EXPECT_LE(moving.speed, 1.0f);
    // Braking from speed: the brake, and no throttle.
    run("drive -1 0\nframes 2\n");
    const DriveSound braking = driveSoundOf(engine().world(), tractor);
    EXPECT_FLOAT_EQ(braking.brake, 1.0f);
    EXPECT_EQ(braking.throttle, 0.0f);
}

}  // namespace
}  // namespace furrow
