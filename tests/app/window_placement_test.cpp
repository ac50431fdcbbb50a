// The window's remembered place: its file beside the store, what a damaged file gives, and how
// a remembered size is fitted to the display it opens on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/window_loop_placement.hpp"

namespace furrow {
namespace {

// Checks how a window placement is saved, loaded, fitted to a display and chosen at opening. Tests
// that touch the disk share a scratch folder named after the running test, so they don't disturb
// one another, and reach the file through file(). The path and fitting tests work on values alone
// and need no fixture.
class PlacementFile : public ::testing::Test {
protected:
    PlacementFile() {
        m_dir = std::filesystem::temp_directory_path() /
                ("furrow-placement-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removed but not created, so a save has to make the folder itself and a load can meet a
        // missing one.
        std::filesystem::remove_all(m_dir);
    }
    ~PlacementFile() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path file() const { return m_dir / "tow.window"; }
    void write(const std::string& text) {
        // An ofstream doesn't create folders: without this the open would fail silently and
        // nothing would be written.
        std::filesystem::create_directories(m_dir);
        std::ofstream(file()) << text;
    }

    std::filesystem::path m_dir;
};

// Only the extension changes, and a relative path stays relative.
TEST(PlacementPath, LiesBesideTheCampaignsStore) {
    EXPECT_EQ(windowPlacementPath("/home/p/.local/share/Furrow/Furrow/tow.prefs"),
              std::filesystem::path("/home/p/.local/share/Furrow/Furrow/tow.window"));
    EXPECT_EQ(windowPlacementPath("saves/cargo.prefs"), std::filesystem::path("saves/cargo.window"));
}

TEST_F(PlacementFile, WhatIsSavedComesBackIntoAFolderNotYetMade) {
    // The second save goes over the first one's file, so a position left behind from 40, -20 would
    // show up as a mismatch.
    const WindowPlacement places[] = {{1600, 900, 40, -20, true}, {800, 600, std::nullopt, std::nullopt, false}};
    for (const WindowPlacement& p : places) {
        ASSERT_TRUE(saveWindowPlacement(file(), p));
        EXPECT_EQ(loadWindowPlacement(file()), p);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir / "tow.window.tmp"));
}

TEST_F(PlacementFile, AMissingOrDamagedFileIsIgnored) {
    EXPECT_FALSE(loadWindowPlacement(file()));
    const char* damaged[] = {
        "width 1600\n",                          // no height
        "width 1600\nheight 9x0\n",              // not a number
        "width 100\nheight 100\n",               // too small to play in
        "width 1600\nheight 900\ncolour red\n",  // not ours
        "width1600\nheight 900\n",               // no separator
    };
    for (const char* text : damaged) {
        write(text);
        EXPECT_FALSE(loadWindowPlacement(file())) << text;
    }
    // Unlike the damaged texts, this still loads: the size is kept and the lone x dropped.
    write("width 1600\nheight 900\nx 12\n");
    const auto p = loadWindowPlacement(file());
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->x) << "half a position is none: the window opens centred";
}

TEST(FitToDisplay, ALargerSizeIsReducedAndTheWindowMovedOntoTheDisplay) {
    struct Case {
        const char* what;
        WindowPlacement in;
        WindowPlacement out;
    };
    // Spans x from 1920 to 3286. A 1280 wide window at 2500 would end at 3780, so it moves back to
    // 3286 - 1280 = 2006.
    const DisplayArea display{1920, 0, 1366, 728};  // a second display, right of the first
    const Case cases[] = {
        {"fits as it is", {1280, 720, 1950, 4, false}, {1280, 720, 1950, 4, false}},
        {"too wide and tall", {2560, 1440, 1920, 0, true}, {1366, 728, 1920, 0, true}},
        {"sticks out to the right", {1280, 700, 2500, 10, false}, {1280, 700, 2006, 10, false}},
        {"left of the display", {1000, 600, 1500, 50, false}, {1000, 600, 1920, 50, false}},
        {"no position: stays centred",
         {3000, 2000, std::nullopt, std::nullopt, false},
         {1366, 728, std::nullopt, std::nullopt, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitToDisplay(c.in, display), c.out) << c.what;
    const WindowPlacement tiny{1280, 720, 0, 0, false};
    EXPECT_EQ(fitToDisplay(tiny, {0, 0, 300, 200}), (WindowPlacement{320, 240, 0, 0, false}))
        << "never smaller than the game can be played in";
}

TEST_F(PlacementFile, TheSizeAskedForOnTheCommandLineBeatsTheOneRemembered) {
    EXPECT_EQ(placementToOpen(file(), 1024, 768, false),
              (WindowPlacement{1024, 768, std::nullopt, std::nullopt, false}))
        << "the first time: the asked size, centred";
    ASSERT_TRUE(saveWindowPlacement(file(), {800, 600, 10, 20, true}));
    // The asked width replaces the stored 800, while fullscreen still comes from the file.
    const WindowPlacement given = placementToOpen(file(), 1024, 768, true);
    EXPECT_EQ(given.width, 1024);
    EXPECT_TRUE(given.fullscreen);
}

}  // namespace
}  // namespace furrow
