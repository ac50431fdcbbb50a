// The window's input on a real (offscreen) window: SDL events reach the game, except while a
// full-screen advert is up, when the advert alone takes them.
#include "window_fixture.hpp"

namespace furrow {
namespace {

using WindowInputTest = test::WindowTest;

TEST_F(WindowInputTest, AFullScreenAdvertTakesTheInputUntilItsCloseButtonIsPressed) {
    seconds(2.5);
    ASSERT_EQ(engine().currentScene(), "main");
    // The interstitial comes a second after a level button.
    ASSERT_TRUE(pressBoundButton(engine(), "ActiveLevelFromMain"));
    seconds(0.1);
    ASSERT_TRUE(pressBoundButton(engine(), "setlevel", "0"));
    // 0.2 s more than the advert's one second delay.
    seconds(1.2);
    ASSERT_TRUE(session->ads().fullScreenAdUp());
    const Vec2 screen = view->window().drawableSize();

    // Keys held for driving do not reach the game behind the advert.
    key(SDL_SCANCODE_UP, true);
    // One frame is enough for the queued key to be handled, so a throttle of zero means it was
    // withheld and not merely late.
    seconds(1.0 / 60);
    EXPECT_EQ(engine().input().drive.throttle, 0.0f);
    key(SDL_SCANCODE_UP, false);

    // A press beside the advert's buttons does nothing; the timed load underneath goes on.
    click({4, screen.y - 4});
    seconds(1.0 / 60);
    EXPECT_TRUE(session->ads().fullScreenAdUp());

    const FullScreenAdLayout l = fullScreenAdLayout(FullScreenAd::Kind::Interstitial, screen);
    click((l.close.min + l.close.max) * 0.5f);
    seconds(1.0 / 60);
    EXPECT_FALSE(session->ads().fullScreenAdUp());

    // With the advert gone the keys drive again.
    key(SDL_SCANCODE_UP, true);
    seconds(1.0 / 60);
    EXPECT_EQ(engine().input().drive.throttle, 1.0f);
    key(SDL_SCANCODE_UP, false);
    seconds(1.0 / 60);
    EXPECT_EQ(engine().input().drive.throttle, 0.0f);
}

TEST_F(WindowInputTest, KeysHeldWhenAnAdvertComesUpAreLetGo) {
    seconds(2.5);
    ASSERT_TRUE(pressBoundButton(engine(), "ActiveLevelFromMain"));
    seconds(0.1);
    // Pressed before the advert exists, so the game is already driving when it comes up; the test
    // above covers a key pressed while it is showing.
    key(SDL_SCANCODE_UP, true);
    seconds(1.0 / 60);
    ASSERT_EQ(engine().input().drive.throttle, 1.0f);
    ASSERT_TRUE(pressBoundButton(engine(), "setlevel", "0"));
    seconds(1.2);
    ASSERT_TRUE(session->ads().fullScreenAdUp());
    // No key-up event has been sent, so the zero comes from the advert's arrival.
    EXPECT_EQ(engine().input().drive.throttle, 0.0f);
    // The back key closes the advert, and the key still down is not driving once it has gone.
    key(SDL_SCANCODE_ESCAPE, true);
    seconds(1.0 / 60);
    EXPECT_FALSE(session->ads().fullScreenAdUp());
    // A further frame without the advert, in which the key still held could have been picked up
    // again.
    seconds(1.0 / 60);
    EXPECT_EQ(engine().input().drive.throttle, 0.0f);
}

TEST_F(WindowInputTest, TheDemoClosesAFullScreenAdvertAfterAWhile) {
    input->setDemo(true);
    seconds(2.5);
    ASSERT_TRUE(pressBoundButton(engine(), "ActiveLevelFromMain"));
    seconds(0.1);
    ASSERT_TRUE(pressBoundButton(engine(), "setlevel", "0"));
    seconds(1.1);
    ASSERT_TRUE(session->ads().fullScreenAdUp());
    // The advert has been up for about 0.1 s at this point. This wait brings it to about 0.4 s
    // short of the demo's limit, and the next one to about 0.2 s past it.
    seconds(WindowInput::kDemoAdvertSeconds - 0.5);
    EXPECT_TRUE(session->ads().fullScreenAdUp());
    seconds(0.6);
    EXPECT_FALSE(session->ads().fullScreenAdUp());
}

TEST_F(WindowInputTest, LosingFocusInAMissionPausesItWithoutAnAdvertAndItStaysPaused) {
    intoMission();
    key(SDL_SCANCODE_UP, true);
    seconds(0.2);
    ASSERT_EQ(engine().input().drive.throttle, 1.0f);
    // Taken after entering the mission, since the way in has requests of its own.
    const int before = advertRequests();

    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Silence and the released key are expected within one frame; the pause panel is given another
    // half second.
    seconds(1.0 / 60);
    EXPECT_TRUE(engine().away());
    EXPECT_EQ(engine().audibleVolume(), 0.0f);
    EXPECT_EQ(engine().input().drive.throttle, 0.0f) << "the held key is let go";
    seconds(0.5);
    EXPECT_TRUE(paused());
    EXPECT_EQ(advertRequests(), before);

    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    seconds(2.0);
    EXPECT_FALSE(engine().away());
    EXPECT_TRUE(paused()) << "nothing resumes by itself";
    EXPECT_EQ(advertRequests(), before);
    // Works as a toggle, so calling it while paused resumes the game.
    ASSERT_TRUE(pauseOrResume(engine()));
    seconds(1.0 / 60);
    EXPECT_FALSE(paused());
}

TEST_F(WindowInputTest, MinimisingOrGoingToTheBackgroundPausesTooAndTheMenuOnlyGoesQuiet) {
    seconds(2.5);
    ASSERT_EQ(engine().currentScene(), "main");
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    seconds(0.2);
    EXPECT_EQ(engine().audibleVolume(), 0.0f);
    EXPECT_EQ(engine().currentScene(), "main");
    // There is no mission to pause in the menu, so time keeps running at full scale and only the
    // sound stops.
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    // Regaining focus alone ends the quiet, without a separate restore event.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    seconds(1.0 / 60);
    EXPECT_GT(engine().audibleVolume(), 0.0f);

    intoMission();
    // Application events belong to no window, so windowEvent() cannot build them.
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
    seconds(0.2);
    EXPECT_TRUE(paused());
    // The same variable can be reused because SDL copies an event when it is pushed.
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    seconds(0.2);
    EXPECT_FALSE(engine().away());
    EXPECT_TRUE(paused());
}

TEST_F(WindowInputTest, TheWindowsCloseButtonQuits) {
    seconds(0.1);
    // Makes sure the quit seen below comes from the event and not from start-up.
    ASSERT_FALSE(engine().quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    seconds(1.0 / 60);
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(WindowInputTest, ScreenshotOfTheCurrentFrameIsSaved) {
    seconds(2.5);
    const std::filesystem::path png = std::filesystem::temp_directory_path() / "furrow-window-input-shot.png";
    // A picture left by an earlier run would otherwise satisfy the size check.
    std::filesystem::remove(png);
    std::string error;
    ASSERT_TRUE(view->screenshot(engine(), png.string(), error)) << error;
    // Rules out an empty or barely started file; the picture's content is not examined.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    std::filesystem::remove(png);
    // A folder that does not exist makes the write fail, which must be reported by the return
    // value and by an error naming the path.
    EXPECT_FALSE(view->screenshot(engine(), "/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace furrow
