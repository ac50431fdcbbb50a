/*
 * Runs the in-level menu through handlers bound by name. A pause freezes the time scale, shows the
 * Paused panel and mutes the master volume; RGame undoes all three. Reload, Home and Next leave by
 * loading a scene, while RelodAd and NextAd do so from sequences that first show a loading panel
 * for two seconds. The steering handlers set the input mode and swap the buttons.
 */
#include "hud/pause_game.hpp"

#include "ads/ads_script.hpp"
#include "platform/prefs_store.hpp"
#include "state/class_wide.hpp"
#include "state/keys.hpp"

namespace furrow {

bool PauseGame::ThirdPersn = false;
bool PauseGame::IsSplashShow = false;
bool PauseGame::IsNextLevelButtonClick = false;

namespace {
// May be null, so each caller tests the result and the menu goes on without an advert.
AdsScript* ads() { return AdsScript::instance.get(); }
}  // namespace

PauseGame::PauseGame() {
    bind("PGame", &PauseGame::PGame);
    bind("PGameThird", &PauseGame::PGameThird);
    bind("RGame", &PauseGame::RGame);
    bind("Reload", &PauseGame::Reload);
    bind("Home", &PauseGame::Home);
    bind("Next", &PauseGame::Next);
    bind("Steer", &PauseGame::Steer);
    bind("Tilt", &PauseGame::Tilt);
    bind("BothWay", &PauseGame::BothWay);
    bind("A1_Active", &PauseGame::A1_Active);
    bind("A2_Active", &PauseGame::A2_Active);
    // These two names bind to starters, because the routines themselves are sequences and have to
    // be handed to startSequence.
    bind("RelodAd", &PauseGame::startRelodAd);
    bind("NextAd", &PauseGame::startNextAd);
}

void PauseGame::resetClassWide() {
    ThirdPersn = false;
    IsSplashShow = false;
    IsNextLevelButtonClick = false;
}
const ClassWideRegistrar pauseGameClassWide{&PauseGame::resetClassWide};

// Reload, Home and Next load a scene without restoring the time scale, so a level sets it back to
// normal here.
void PauseGame::start() { app().setTimeScale(timescale::Normal); }

// The player left the game: pause as the pause button on screen would, but ask for no advert,
// since nobody is there to see it. A mission already paused or ended stays as it is.
void PauseGame::onPauseRequest() {
    if (Paused.activeSelf() || app().timeScale() != timescale::Normal) return;
    // PGameThird asks for no advert, so it can serve as it is. PGame does ask for one, which is
    // why its other steps are repeated below.
    if (ThirdCanvas.activeInHierarchy()) {
        PGameThird();
        return;
    }
    // With the pause button off screen the player could not pause by hand either, so the request
    // is ignored.
    if (!P.object().activeInHierarchy()) return;
    app().setTimeScale(timescale::Frozen);
    Paused.setActive(true);
    app().setMasterVolume(0.0f);
}

void PauseGame::PGame() {
    app().setTimeScale(timescale::Frozen);
    Paused.setActive(true);
    if (AdsScript* a = ads()) a->ShowInterstitial();
    app().setMasterVolume(0.0f);
}

void PauseGame::PGameThird() {
    // The flag is static and outlasts this object; within this class only resetClassWide clears
    // it.
    ThirdPersn = true;
    ThirdCanvas.setActive(false);
    app().setTimeScale(timescale::Frozen);
    Paused.setActive(true);
    app().setMasterVolume(0.0f);
}

void PauseGame::RGame() {
    Pause = false;
    Paused.setActive(false);
    // The volume comes from the saved sound setting, not from its level before the pause, so a
    // setting changed meanwhile takes effect on resume.
    app().setMasterVolume(app().prefs().getFloat(keys::Sound));
    app().setTimeScale(timescale::Normal);
}

void PauseGame::Reload() {
    if (AdsScript* a = ads()) a->ShowInterstitial();
    app().loadScene(scenes::NewGame);
}

void PauseGame::Home() { app().loadScene(scenes::Loading); }

void PauseGame::Next() { app().loadScene(scenes::MainMenuFromNext); }

// The three steering handlers form a ring: Steer swaps ster for tillt, Tilt swaps tillt for Both,
// and BothWay swaps Both for ster. If one button shows at the start, exactly one shows after each
// press in turn.
void PauseGame::Steer() {
    ster.setActive(false);
    tillt.setActive(true);
    app().setSteeringInputMode(SteeringInputMode::SteeringWheel);
}

void PauseGame::Tilt() {
    Both.setActive(true);
    tillt.setActive(false);
    app().setSteeringInputMode(SteeringInputMode::GyroTilt);
}

void PauseGame::BothWay() {
    app().setSteeringInputMode(SteeringInputMode::TouchButtons);
    Both.setActive(false);
    ster.setActive(true);
}

void PauseGame::A1_Active() { Animator(A1).setEnabled(true); }

void PauseGame::A2_Active() { Animator(A2).setEnabled(true); }

void PauseGame::startRelodAd() { startSequence("RelodAd", RelodAd()); }

void PauseGame::startNextAd() { startSequence("NextAd", NextAd()); }

TimedSequence PauseGame::RelodAd() {
    // The sequence can be started from the frozen menu, so time is set going again before the
    // wait.
    app().setTimeScale(timescale::Normal);
    LoadingAd.setActive(true);
    if (AdsScript* a = ads()) a->showInterstitialFirstThenShowVideo();
    co_await wait(2.0);
    LoadingAd.setActive(false);
    app().loadScene(scenes::NewGame);
}

// Shows the same two-second panel as RelodAd, but asks for no advert and loads MainMenuFromNext.
TimedSequence PauseGame::NextAd() {
    app().setTimeScale(timescale::Normal);
    LoadingAd.setActive(true);
    co_await wait(2.0);
    LoadingAd.setActive(false);
    app().loadScene(scenes::MainMenuFromNext);
}

}  // namespace furrow
