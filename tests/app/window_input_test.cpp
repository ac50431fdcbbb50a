// The window's input on a real (offscreen) window: SDL events reach the game, except while a
// full-screen advert is up, when the advert alone takes them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <sstream>

#include "app/window_loop.hpp"

namespace furrow {
namespace {

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = std::filesystem::temp_directory_path() /
                 ("furrow-window-input-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prefs");
        std::filesystem::remove(m_path);
        WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        std::string error;
        view = GameView::open(config, error);
        if (!view) GTEST_SKIP() << "no GL context can be made here: " << error;
        input = std::make_unique<WindowInput>(*view);
        Options options;
        options.headless = true;  // silent; the window is what is tested
        options.prefsPath = m_path.string();
        const auto setup = loadSceneSetup(options, m_log);
        ASSERT_TRUE(setup) << m_log.str();
        EngineSystem* const platform[] = {input.get()};
        session = std::make_unique<GameSession>(options, *setup, m_log, platform);
        view->attach(*session, [this] { return input->sdl().player().drivingControlsLayout(); });
        session->launch();
    }
    void TearDown() override {
        session.reset();
        input.reset();
        view.reset();
        std::filesystem::remove(m_path);
    }

    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) session->frame(1.0 / 60);
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = view->window().id();
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    void click(Vec2 at) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = view->window().id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&e);
        }
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = view->window().id();
        e.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&e);
    }
    // Tow mission 0 with its instructions closed, the interstitial on the way in closed.
    void intoMission() {
        seconds(2.5);
        ASSERT_TRUE(pressBoundButton(engine(), "ActiveLevelFromMain"));
        seconds(0.1);
        ASSERT_TRUE(pressBoundButton(engine(), "setlevel", "0"));
        for (int i = 0; i < 240 && engine().currentScene() != "NewGame"; ++i) {
            if (session->ads().fullScreenAdUp()) session->ads().closeInterstitial();
            seconds(1.0 / 60);
        }
        ASSERT_EQ(engine().currentScene(), "NewGame");
        seconds(0.1);
        ASSERT_TRUE(pressBoundButton(engine(), "InstExit"));
        seconds(0.1);
        ASSERT_FLOAT_EQ(engine().timeScale(), 1.0f);
    }
    int advertRequests() const {
        const SimulatedAdNetwork& ads = session->ads();
        return ads.count(adevent::InterstitialLoad) + ads.count(adevent::InterstitialShow) + ads.count(adevent::VideoShow);
    }
    bool paused() {
        const SceneObject panel = engine().world().handle(engine().world().find("Paused"));
        return panel.activeInHierarchy() && engine().timeScale() < 0.001f;
    }
    Engine& engine() { return session->engine(); }

    std::unique_ptr<GameView> view;
    std::unique_ptr<WindowInput> input;
    std::unique_ptr<GameSession> session;

private:
    std::filesystem::path m_path;
    std::ostringstream m_log;
};

TEST_F(WindowInputTest, AFullScreenAdvertTakesTheInputUntilItsCloseButtonIsPressed) {
    seconds(2.5);
    ASSERT_EQ(engine().currentScene(), "main");
    // The interstitial comes a second after a level button.
    ASSERT_TRUE(pressBoundButton(engine(), "ActiveLevelFromMain"));
    seconds(0.1);
    ASSERT_TRUE(pressBoundButton(engine(), "setlevel", "0"));
    seconds(1.2);
    ASSERT_TRUE(session->ads().fullScreenAdUp());
    const Vec2 screen = view->window().drawableSize();

    // Keys held for driving do not reach the game behind the advert.
    key(SDL_SCANCODE_UP, true);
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
    key(SDL_SCANCODE_UP, true);
    seconds(1.0 / 60);
    ASSERT_EQ(engine().input().drive.throttle, 1.0f);
    ASSERT_TRUE(pressBoundButton(engine(), "setlevel", "0"));
    seconds(1.2);
    ASSERT_TRUE(session->ads().fullScreenAdUp());
    EXPECT_EQ(engine().input().drive.throttle, 0.0f);
    // The back key closes the advert, and the key still down is not driving once it has gone.
    key(SDL_SCANCODE_ESCAPE, true);
    seconds(1.0 / 60);
    EXPECT_FALSE(session->ads().fullScreenAdUp());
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
    const int before = advertRequests();

    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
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
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    seconds(1.0 / 60);
    EXPECT_GT(engine().audibleVolume(), 0.0f);

    intoMission();
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&e);
    seconds(0.2);
    EXPECT_TRUE(paused());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    seconds(0.2);
    EXPECT_FALSE(engine().away());
    EXPECT_TRUE(paused());
}

TEST_F(WindowInputTest, TheWindowsCloseButtonQuits) {
    seconds(0.1);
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
    std::filesystem::remove(png);
    std::string error;
    ASSERT_TRUE(view->screenshot(engine(), png.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    std::filesystem::remove(png);
    EXPECT_FALSE(view->screenshot(engine(), "/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace furrow
