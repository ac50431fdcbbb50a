/*
 * Runs a tow mission from set-up to its ending. start prepares the level and the checkpoint chain;
 * after that, trigger contacts move the mission on by the tag of the object touched. The static
 * StopCo is shared with LevelComplete, which also raises it, so the endings in both classes check
 * it before they start. Completion and failure themselves run as the sequences Complete and
 * Failed.
 */
#include "missions/game_play.hpp"

#include <string>

#include "ads/ads_script.hpp"
#include "missions/mission_mechanics.hpp"
#include "platform/prefs_store.hpp"
#include "state/class_wide.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

namespace {
constexpr const char* kGoToLocation = "GO TO LOCATION\nFOLLOW CHECKPOINT ";
constexpr const char* kPullTheCar = "PULL THE CAR\nFOLLOW CHECKPOINT \nGO TO FINAL POINT ";
}  // namespace

bool GamePlay::Inside = false;
// Static, so it outlives the scene; start has to clear it or the next mission would count as
// already ended.
bool GamePlay::StopCo = false;

void GamePlay::resetClassWide() {
    Inside = false;
    StopCo = false;
}
// Registers the reset during static initialisation, so that the class-wide fields can be put back
// without an instance.
const ClassWideRegistrar gamePlayClassWide{&GamePlay::resetClassWide};

GamePlay::GamePlay() {
    bind("Steer", &GamePlay::Steer);
    bind("Tilt", &GamePlay::Tilt);
}

// prepareLevel comes first because the later steps work from the level it sets up. The checkpoint
// total is logged last, once the chain has been started.
void GamePlay::start() {
    StopCo = false;
    prepareLevel();
    SetLevel();
    placeVehicle();
    startChain();
    app().log("chechpointCount " + std::to_string(TotalCheckPoints));
}

void GamePlay::SetLevel() {
    if (LevelCheck < 0 || LevelCheck > rules::LastTowMission) return;
    // Even levels are a plain drive to a location; odd ones tow a car and swap join1 for join2.
    if (LevelCheck % 2 == 0) {
        InsText.setText(kGoToLocation);
        return;
    }
    join1.setActive(false);
    join2.setActive(true);
    // Odd levels map to consecutive cars: levels 1, 3 and 5 take entries 0, 1 and 2.
    mission::entry(JoinCars, (LevelCheck - 1) / 2).setActive(true);
    InsText.setText(kPullTheCar);
}

void GamePlay::update() {
    MissionController::update();
    // Checked every frame because LevelComplete can raise the flag without stopping this object's
    // countdown.
    if (StopCo) stopSequence("TimerCo");
}

void GamePlay::onTriggerEnter(const Collider& other) {
    const SceneObject touched = other.object;
    if (touched.compareTag("CheckPoints")) {
        chainStep(touched);
    } else if (touched.compareTag("CheckPoint2")) {
        ArrowOn = false;
        countContact();
        touched.destroy();
        Arrow.setActive(false);
        lightNextCheckPoint();
    } else if (touched.compareTag("EndPoint")) {
        // Leaves before the end point is destroyed, so a contact after the mission has ended
        // changes nothing.
        if (ended()) return;
        countContact();
        touched.destroy();
        PrefsStore& prefs = app().prefs();
        const int level = currentLevel();
        if (prefs.getInt(keys::MissionCheck) == level + 1) prefs.setInt(keys::MissionCheck, level + 2);
        startSequence("Complete", Complete());
    } else if (touched.compareTag("Water")) {
        if (fail) startFailed(FailCause::Water);
    }
}

void GamePlay::startFailed(FailCause cause) {
    if (ended()) return;
    // Lowered at once, so that further water contacts are turned away before the sequence has done
    // anything.
    fail = false;
    startSequence("Failed", Failed(cause));
}

void GamePlay::onTriggerStay(const Collider& other) {
    if (!other.compareTag("Bus_Park")) return;
    // Adds up contact time; the hitch happens once the total passes 2 seconds, and destroying the
    // zone below ends its contacts.
    time += app().deltaTime();
    if (time <= 2.0f) return;
    // Moves the vehicle to the level's prepared pose before freezing it, so that it is held
    // exactly where the hitch animation expects it.
    transform().copyWorldPose(mission::entry(TruckSetPos, currentLevel()));
    mission::freeze(object());
    countContact();
    other.object.destroy();
    Arrow.setActive(false);
    lightNextCheckPoint();
    startSequence("PlayerWait", PlayerWait());
}

// Stages the hitch: after 2 seconds join1 appears with its own animation, and 1.5 seconds later
// its first child's animation starts.
TimedSequence GamePlay::PlayerWait() {
    co_await wait(2.0);
    join1.setActive(true);
    CameraView.setActive(true);
    Animator(join1).setEnabled(true);
    co_await wait(1.5);
    Animator(join1.transform().child(0).object()).setEnabled(true);
    co_await wait(1.0);
}

void GamePlay::beginComplete() {
    complete = true;
    CameraView.setActive(true);
}

void GamePlay::showEndAdverts() {
    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->ShowBottomRightLargeBanner();
        ads->ShowInterstitial();
    }
}

// Stops the countdown straight away, so it can't run out while the completion sequence is playing.
void GamePlay::OnLevelComplete() {
    if (ended()) return;
    stopSequence("TimerCo");
    startSequence("Complete", Complete());
}

// Reports running out of time as the cause; water goes through startFailed instead.
void GamePlay::OnGameOver() {
    if (ended()) return;
    startSequence("Failed", Failed(FailCause::TimeUp));
}

void GamePlay::Steer() {
    ster.setActive(false);
    tillt.setActive(true);
}

void GamePlay::Tilt() {
    ster.setActive(true);
    tillt.setActive(false);
}

}  // namespace furrow
