/*
 * Runs the whole game in an offscreen window so that tests can feed it SDL events and step its
 * frames by hand. SetUp opens the view, builds the input on it, hands that input to the session as
 * a platform system and then attaches the view before launching; TearDown undoes this in reverse.
 * The event helpers only put events on SDL's queue, so a test must run at least one frame through
 * seconds() before checking their effect.
 */
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <sstream>

#include "app/window_loop.hpp"

namespace furrow::test {

// The game in an offscreen window, silent, with the window's own input; skipped where no GL
// context can be made.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not share saved progress.
        m_path = std::filesystem::temp_directory_path() /
                 ("furrow-window-input-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prefs");
        std::filesystem::remove(m_path);
        WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        std::string error;
        view = GameView::open(config, error);
        // The skip returns from SetUp with input and session still null; TearDown runs regardless,
        // and resetting null pointers does nothing.
        if (!view) GTEST_SKIP() << "no GL context can be made here: " << error;
        input = std::make_unique<WindowInput>(*view);
        Options options;
        options.headless = true;  // silent; the window is what is tested
        options.prefsPath = m_path.string();
        const auto setup = loadSceneSetup(options, m_log);
        ASSERT_TRUE(setup) << m_log.str();
        // A plain pointer: the fixture keeps ownership, so input has to outlive the session.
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
        // Adding 0.5 rounds to the nearest frame, so 1.0 / 60 gives one frame even if the product
        // falls just short of 1.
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
        // Press and release are both queued before any frame runs.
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
        // Waits at most 240 frames, or 4 s, and closes the advert whenever it turns up.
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
        // Running totals for the session, so tests compare a value taken before an action with one
        // taken after.
        const SimulatedAdNetwork& ads = session->ads();
        return ads.count(adevent::InterstitialLoad) + ads.count(adevent::InterstitialShow) +
               ads.count(adevent::VideoShow);
    }
    bool paused() {
        // Both signs are required: the panel must be showing and game time must be all but
        // stopped.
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

}  // namespace furrow::test
