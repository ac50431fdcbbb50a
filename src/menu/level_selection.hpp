/*
 * Declares the menu's scene references as public fields and its actions as methods that the
 * constructor binds by name. The private part holds the shared helpers and the timed sequences,
 * which public methods or bound wrappers start.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// The menu controller: panels, the three-page level map, the way into a mission, the garage,
// the sound setting and the steering-mode choice.
class levelSelection : public Behaviour {
public:
    SceneObject main;
    SceneObject mission;
    SceneObject levelsel;
    // One of SoundOn and SoundOff shows at a time, matching a volume of exactly 1 or 0.
    SceneObject SoundOn;
    SceneObject SoundOff;
    // The cover shown while a timed sequence runs.
    SceneObject loding;
    SceneObject Tractor1;
    SceneObject Tractor2;
    SceneObject Next;
    SceneObject Back;
    SceneObject VechilePannel;
    // Shown over the second tractor until enough missions are open.
    SceneObject LockedButton;
    SceneObject ShopPannel;
    SceneObject SettingPannel;
    // Page arrows, switched together with the pages by showPage.
    SceneObject Lnext1;
    SceneObject Lnext2;
    SceneObject Lback1;
    SceneObject Lback2;
    SceneObject one;
    SceneObject two;
    SceneObject three;
    SceneObject HN;
    SceneObject HB;
    SceneObject Tilt;
    SceneObject Steer;
    // Selects the touch-button steering mode.
    SceneObject Both;
    // Level buttons, indexed by the number that MissionCheck is compared with.
    std::vector<SceneObject> b;
    AudioSource aud;
    AudioClip clip;

    levelSelection();
    [[nodiscard]] std::string_view className() const override { return "levelSelection"; }
    void awake() override;
    void start() override;

    void ActiveMissionFromMain();
    void BackMainFromMission();
    void ActiveLevelFromMain();
    void BackToMissionFromLevel();
    void BackMainFromLevel();
    void ActiveShop();
    void Off_Shop();
    void ActiveSetting();
    void Off_Setting();

    void Back1();
    void Back2();
    void next2();

    // Stores the number as given, without a range check.
    void setlevel(int a);
    void AdShow();
    void OpenUrl(const std::string& url);
    void Quit();
    void RateUs();
    void PlayAudio();

    void ActiveGarage();
    void Off_Garage();
    void NextCar();
    void BackCar();
    void PlayGame();
    void BackVechile();

    void Sound(float sound);
    void SetSound();
    void CarControl(int a);

private:
    void soundAndSteeringStartUp();
    void showPage(bool pageOne, bool pageTwo, bool pageThree);
    void startLoaddingAD2();
    TimedSequence Loadding();
    TimedSequence LoaddingAD();
    TimedSequence LoaddingAD2();
};

}  // namespace furrow
