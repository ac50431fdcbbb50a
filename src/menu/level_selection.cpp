/*
 * Drives the menu by switching scene objects on and off and writing the player's choices to the
 * prefs store, where the mission scene's scripts read them. A normal pass goes from a panel to the
 * level map, where setlevel stores the level and starts the timed sequence that ends by loading
 * the game scene. awake locks the level buttons and start reopens those that stored progress
 * allows. Panel methods come in pairs that must stay mirror images, because they hide just the
 * panels they name and nothing tracks which one is showing.
 */
#include "menu/level_selection.hpp"

#include <cstddef>

#include "ads/ads_script.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

namespace {
// Null when the scene has no ad manager, so callers test the result and the menu goes on without
// adverts.
AdsScript* ads() { return AdsScript::instance.get(); }
}  // namespace

levelSelection::levelSelection() {
    bind("ActiveMissionFromMain", &levelSelection::ActiveMissionFromMain);
    bind("BackMainFromMission", &levelSelection::BackMainFromMission);
    bind("ActiveLevelFromMain", &levelSelection::ActiveLevelFromMain);
    bind("BackToMissionFromLevel", &levelSelection::BackToMissionFromLevel);
    bind("BackMainFromLevel", &levelSelection::BackMainFromLevel);
    bind("ActiveShop", &levelSelection::ActiveShop);
    bind("Off_Shop", &levelSelection::Off_Shop);
    bind("ActiveSetting", &levelSelection::ActiveSetting);
    bind("Off_Setting", &levelSelection::Off_Setting);
    bind("Back1", &levelSelection::Back1);
    bind("Back2", &levelSelection::Back2);
    bind("next2", &levelSelection::next2);
    bind("setlevel", &levelSelection::setlevel);
    bind("AdShow", &levelSelection::AdShow);
    bind("OpenUrl", &levelSelection::OpenUrl);
    bind("Quit", &levelSelection::Quit);
    bind("RateUs", &levelSelection::RateUs);
    bind("PlayAudio", &levelSelection::PlayAudio);
    bind("ActiveGarage", &levelSelection::ActiveGarage);
    bind("Off_Garage", &levelSelection::Off_Garage);
    bind("NextCar", &levelSelection::NextCar);
    bind("BackCar", &levelSelection::BackCar);
    bind("PlayGame", &levelSelection::PlayGame);
    bind("BackVechile", &levelSelection::BackVechile);
    bind("Sound", &levelSelection::Sound);
    bind("SetSound", &levelSelection::SetSound);
    bind("CarControl", &levelSelection::CarControl);
    // Bound to the wrapper and not to the coroutine itself, since a TimedSequence has to be handed
    // to startSequence to run.
    bind("LoaddingAD2", &levelSelection::startLoaddingAD2);
}

// Locks the level buttons from index 1 up before start unlocks the earned ones. Entry 0 is left
// out of both loops, so the first level stays as the scene has it.
void levelSelection::awake() {
    for (std::size_t i = 1; i < b.size(); ++i) Button(b[i]).setInteractable(false);
    app().setTimeScale(timescale::Normal);
    if (AdsScript* a = ads()) a->ShowTopLeftBanner();
    soundAndSteeringStartUp();
}

void levelSelection::start() {
    app().setTimeScale(timescale::Normal);
    for (std::size_t i = 1; i < b.size(); ++i) {
        // MissionCheck is the highest open index. With 3 stored, buttons 1 to 3 open and button 4
        // onwards keep the lock from awake.
        if (static_cast<int>(i) <= app().prefs().getInt(keys::MissionCheck)) {
            Button(b[i]).setInteractable(true);
            // Needs a first child on the buttons from index 1 up; it is hidden once its level is
            // open.
            b[i].transform().child(0).object().setActive(false);
        }
    }
}

// S1 tells a first launch from later ones. While it isn't 1, full volume and the steering wheel
// are set as defaults and the sound value is written; once it is 1, the stored sound is applied
// instead and the steering mode is left alone here.
void levelSelection::soundAndSteeringStartUp() {
    PrefsStore& prefs = app().prefs();
    if (prefs.getInt(keys::S1) == 1) {
        // A slider value in between is left for the missions to apply.
        const float sound = prefs.getFloat(keys::Sound);
        if (sound == 1.0f) {
            app().setMasterVolume(1.0f);
            SoundOn.setActive(true);
            SoundOff.setActive(false);
        } else if (sound == 0.0f) {
            app().setMasterVolume(0.0f);
            SoundOn.setActive(false);
            SoundOff.setActive(true);
        }
        return;
    }
    app().setMasterVolume(1.0f);
    // Stored together with the S1 mark, because later launches trust S1 and read this value
    // without checking that it exists.
    prefs.setFloat(keys::Sound, 1.0f);
    prefs.setInt(keys::S1, 1);
    SoundOn.setActive(true);
    SoundOff.setActive(false);
    Button(Steer).setInteractable(false);
    app().setSteeringInputMode(SteeringInputMode::SteeringWheel);
}

void levelSelection::ActiveMissionFromMain() {
    main.setActive(false);
    mission.setActive(true);
}

void levelSelection::BackMainFromMission() {
    main.setActive(true);
    mission.setActive(false);
}

void levelSelection::ActiveLevelFromMain() {
    main.setActive(false);
    levelsel.setActive(true);
    if (AdsScript* a = ads()) a->ShowTopLeftBanner();
}

void levelSelection::BackToMissionFromLevel() {
    mission.setActive(true);
    levelsel.setActive(false);
}

void levelSelection::BackMainFromLevel() {
    main.setActive(true);
    levelsel.setActive(false);
}

void levelSelection::ActiveShop() {
    main.setActive(false);
    ShopPannel.setActive(true);
}

void levelSelection::Off_Shop() {
    main.setActive(true);
    ShopPannel.setActive(false);
}

void levelSelection::ActiveSetting() {
    main.setActive(false);
    SettingPannel.setActive(true);
}

void levelSelection::Off_Setting() {
    main.setActive(true);
    SettingPannel.setActive(false);
}

// Shows one page of the level map with the arrows that belong to it: Lnext1 on page one, Lback1
// and Lnext2 on page two, Lback2 on page three. Callers pass exactly one true, so (false, true,
// false) leaves two, Lback1 and Lnext2 on and the other four objects off.
void levelSelection::showPage(bool pageOne, bool pageTwo, bool pageThree) {
    one.setActive(pageOne);
    two.setActive(pageTwo);
    three.setActive(pageThree);
    Lnext1.setActive(pageOne);
    Lback1.setActive(pageTwo);
    Lback2.setActive(pageThree);
    Lnext2.setActive(pageTwo);
}

void levelSelection::Back1() { showPage(true, false, false); }

// The one handler here that leads to page two, whichever page is showing.
void levelSelection::Back2() { showPage(false, true, false); }

void levelSelection::next2() { showPage(false, false, true); }

// The level must be in the store before the scene changes, because the mission scripts look it up
// there when they start.
void levelSelection::setlevel(int a) {
    app().prefs().setInt(keys::Level, a);
    levelsel.setActive(false);
    startSequence("Loadding", Loadding());
}

void levelSelection::AdShow() { startSequence("LoaddingAD", LoaddingAD()); }

// The engine opens only http and https addresses.
void levelSelection::OpenUrl(const std::string& url) { app().openUrl(url); }

void levelSelection::Quit() { app().quit(); }

void levelSelection::RateUs() {}

void levelSelection::PlayAudio() { aud.playOneShot(clip); }

// Opening the garage resets the choice: the first tractor is shown and CarNo goes back to 0, so
// the stored number matches what is on the stage.
void levelSelection::ActiveGarage() {
    main.setActive(false);
    VechilePannel.setActive(true);
    Tractor1.setActive(true);
    Next.setActive(true);
    Back.setActive(false);
    app().prefs().setInt(keys::CarNo, 0);
}

void levelSelection::Off_Garage() {
    main.setActive(true);
    VechilePannel.setActive(false);
}

void levelSelection::NextCar() {
    // The lock shows while progress is below the threshold; a MissionCheck equal to
    // SecondTractorOpensAt already opens the second tractor.
    LockedButton.setActive(app().prefs().getInt(keys::MissionCheck) < rules::SecondTractorOpensAt);
    Tractor2.setActive(true);
    Tractor1.setActive(false);
    app().prefs().setInt(keys::CarNo, 1);
    Next.setActive(false);
    Back.setActive(true);
}

// The first tractor has no lock, so LockedButton is switched off without looking at progress.
void levelSelection::BackCar() {
    LockedButton.setActive(false);
    Tractor2.setActive(false);
    Tractor1.setActive(true);
    app().prefs().setInt(keys::CarNo, 0);
    Next.setActive(true);
    Back.setActive(false);
}

// Goes on to the level map with the tractor last shown, as NextCar and BackCar have already stored
// CarNo. Both tractors are hidden because it doesn't matter here which one was up.
void levelSelection::PlayGame() {
    VechilePannel.setActive(false);
    Tractor1.setActive(false);
    Tractor2.setActive(false);
    levelsel.setActive(true);
}

// Leaves the garage for the level map too, not for the main panel as Off_Garage does.
void levelSelection::BackVechile() { PlayGame(); }

// Stores the slider's value as it comes, in-between volumes included, and leaves the two sound
// icons alone.
void levelSelection::Sound(float sound) {
    app().setMasterVolume(sound);
    app().prefs().setFloat(keys::Sound, sound);
}

// Flips between mute and full volume, keeping the icons and the stored value in step. The tests
// are exact, so a volume of 0.4 set by the slider matches neither branch and stays.
void levelSelection::SetSound() {
    const float volume = app().masterVolume();
    if (volume == 1.0f) {
        app().setMasterVolume(0.0f);
        SoundOff.setActive(true);
        SoundOn.setActive(false);
        app().prefs().setFloat(keys::Sound, 0.0f);
    } else if (volume == 0.0f) {
        app().setMasterVolume(1.0f);
        SoundOff.setActive(false);
        SoundOn.setActive(true);
        app().prefs().setFloat(keys::Sound, 1.0f);
    }
}

// Takes 0 for the wheel, 1 for touch buttons and 2 for tilt; other numbers change nothing. The
// Both button stands for the touch buttons, so mode 1 is the one that disables it.
void levelSelection::CarControl(int a) {
    // The button of the mode in force is the one that cannot be pressed.
    switch (a) {
        case 0:
            app().setSteeringInputMode(SteeringInputMode::SteeringWheel);
            Button(Steer).setInteractable(false);
            Button(Tilt).setInteractable(true);
            Button(Both).setInteractable(true);
            break;
        case 1:
            app().setSteeringInputMode(SteeringInputMode::TouchButtons);
            Button(Steer).setInteractable(true);
            Button(Tilt).setInteractable(true);
            Button(Both).setInteractable(false);
            break;
        case 2:
            app().setSteeringInputMode(SteeringInputMode::GyroTilt);
            Button(Steer).setInteractable(true);
            Button(Tilt).setInteractable(false);
            Button(Both).setInteractable(true);
            break;
        default:
            break;
    }
}

void levelSelection::startLoaddingAD2() { startSequence("LoaddingAD2", LoaddingAD2()); }

// Takes 3 seconds in all: the advert is asked for after 1, the scene loads after 2 more. The
// loading cover is never taken down here because the scene change replaces the menu. The waits
// rely on the normal time scale set in awake and start.
TimedSequence levelSelection::Loadding() {
    app().log("Loading");
    loding.setActive(true);
    co_await wait(1.0);
    if (AdsScript* a = ads()) a->ShowInterstitial();
    co_await wait(2.0);
    app().log("loading main scene");
    app().loadScene(scenes::NewGame);
}

// Covers the menu for 1.5 seconds around an advert, then uncovers the same panel.
TimedSequence levelSelection::LoaddingAD() {
    app().log("Loading");
    loding.setActive(true);
    co_await wait(0.5);
    if (AdsScript* a = ads()) a->ShowInterstitial();
    co_await wait(1.0);
    loding.setActive(false);
}

TimedSequence levelSelection::LoaddingAD2() {
    app().log("Loading");
    loding.setActive(true);
    co_await wait(0.5);
    if (AdsScript* a = ads()) a->ShowInterstitial();
    co_await wait(1.0);
    loding.setActive(false);
    // From here on it repeats ActiveGarage's set-up, CarNo reset included, but without hiding the
    // main panel. A change to how the garage opens has to be made in both places.
    VechilePannel.setActive(true);
    Tractor1.setActive(true);
    Next.setActive(true);
    Back.setActive(false);
    app().prefs().setInt(keys::CarNo, 0);
}

}  // namespace furrow
