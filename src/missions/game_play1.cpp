/*
 * Runs a cargo mission in which the vehicle must stay in a zone until a fill bar is full. Contacts
 * with the zone raise the bar; a full loading zone starts Fadded, which puts the cargo in place
 * and then completes the mission, while a full delivery zone completes it directly. The ending
 * field decides between outcomes and must be set before a sequence starts, since later contacts
 * and calls consult it.
 */
#include "missions/game_play1.hpp"

#include "ads/ads_script.hpp"
#include "missions/mission_mechanics.hpp"
#include "platform/prefs_store.hpp"
#include "state/class_wide.hpp"
#include "state/rules.hpp"

namespace furrow {

namespace {
constexpr const char* kPickTheCargo = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nAND PICK THE CARGO";
constexpr const char* kDoNotDrop = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nDONOT DROP THE CARGO";
// The zones compare with ==, so the bar must stop at exactly this value. Filling at 5 per second,
// an empty bar takes 2 seconds.
constexpr float kFullBar = 10.0f;
}  // namespace

bool GamePlay1::Inside = false;
bool GamePlay1::StopCo = false;
BehaviourRef<GamePlay1> GamePlay1::ins;

void GamePlay1::resetClassWide() {
    Inside = false;
    StopCo = false;
    // Dropped with the flags, so the static reference doesn't carry over from an earlier run.
    ins.reset();
}
const ClassWideRegistrar gamePlay1ClassWide{&GamePlay1::resetClassWide};

GamePlay1::GamePlay1() { bind("OnGameComplete", &GamePlay1::OnGameComplete); }

// The controller that woke last is the one ins refers to.
void GamePlay1::awake() { ins = BehaviourRef<GamePlay1>(this); }

void GamePlay1::start() {
    StopCo = false;
    prepareLevel();
    placeVehicle();
    SetLevel();
    startChain();
}

void GamePlay1::SetLevel() {
    if (LevelCheck < 0 || LevelCheck > rules::LastCargoMission) return;
    if (LevelCheck % 2 == 0) {
        // Even levels start without cargo and remember its index for Fadded to show after loading;
        // odd levels show it from the start. Level 2 sets CargoNum to 2, while level 3 switches on
        // Cargo entry 3.
        CargoNum = LevelCheck;
        InsText.setText(kPickTheCargo);
        return;
    }
    mission::entry(Cargo, LevelCheck).setActive(true);
    InsText.setText(kDoNotDrop);
}

void GamePlay1::onTriggerEnter(const Collider& other) {
    const SceneObject touched = other.object;
    if (touched.compareTag("CheckPoints")) chainStep(touched);
    if (touched.compareTag("Water") && fail) startFailed(FailCause::Water);
}

// Scaled by frame time, so the filling speed doesn't depend on the frame rate.
void GamePlay1::fillBar() { SliderGame.setValue(SliderGame.value() + 5.0f * app().deltaTime()); }

void GamePlay1::onTriggerStay(const Collider& other) {
    const SceneObject zone = other.object;
    if (zone.compareTag("Bus_Park")) {
        fillBar();
        // Contacts go on while the bar stays full; x lets the first of them through and turns away
        // the rest.
        if (SliderGame.value() == kFullBar && x && ending == Ending::None) {
            x = false;
            // Loading shuts out a failure from here on but still passes mayComplete, which Fadded
            // needs when it finishes.
            ending = Ending::Loading;
            startSequence(Fadded());
            zone.destroy();
        }
    } else if (zone.compareTag("comleting")) {
        fillBar();
        if (SliderGame.value() == kFullBar && x && mayComplete()) {
            x = false;
            ending = Ending::Completing;
            Arrow.setActive(false);
            ArrowOn = false;
            countContact();
            startSequence(Complete());
            zone.destroy();
        }
    }
}

TimedSequence GamePlay1::Fadded() {
    app().log("faded");
    stopSequence("TimerCo");
    // Progress is saved before the first wait, so leaving during the loading scene doesn't lose
    // it.
    mission::openNextMission(app().prefs(), currentLevel());
    co_await wait(2.0);

    // Swaps the cargo lying in the level for the one on the vehicle, under the same index, and
    // hands the view to the parking camera.
    mission::entry(Cargo, CargoNum).setActive(true);
    mission::entry(CargoLevel, CargoNum).setActive(false);
    ParkCamera.setActive(true);
    Camera1.setActive(false);
    Camera2.setActive(false);
    VehicleCamera.setActive(false);
    mission::freeze(object());
    co_await wait(1.0);

    // Ends in OnLevelComplete, where the state moves from Loading to Completing. A second call
    // finds Completing and returns.
    OnGameComplete();
}

void GamePlay1::showEndAdverts() {
    if (AdsScript* ads = AdsScript::instance.get()) ads->ShowInterstitial();
}

void GamePlay1::startFailed(FailCause cause) {
    // Stricter than mayComplete: a mission that is loading can still complete but can no longer
    // fail.
    if (ending != Ending::None) return;
    fail = false;
    ending = Ending::Failing;
    startSequence("Failed", Failed(cause));
}

void GamePlay1::OnLevelComplete() {
    if (!mayComplete()) return;
    ending = Ending::Completing;
    stopSequence("TimerCo");
    startSequence("Complete", Complete());
}

void GamePlay1::OnGameComplete() { OnLevelComplete(); }

// The countdown and the cargo-drop hazard both end here.
void GamePlay1::OnGameOver() {
    // timeUp tells the two callers apart: set, the countdown ran out; otherwise the cargo was
    // dropped.
    if (fail) startFailed(timeUp ? FailCause::TimeUp : FailCause::CargoDropped);
}

}  // namespace furrow
