/*
 * Carries a mission from level set-up to its ending for the controllers derived from it.
 * prepareLevel picks the level that placeVehicle relies on, so it must run first; startChain
 * gathers the checkpoints that chainStep then walks. InstExit starts the countdown, which ends
 * through OnGameOver. Both endings are timed sequences that leave the panel, adverts and extra
 * steps to virtual hooks.
 */
#include "missions/mission_controller.hpp"

#include <cstddef>
#include <string>

#include "missions/game_play.hpp"
#include "missions/mission_mechanics.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

MissionController::MissionController() {
    bind("CameraChange", &MissionController::CameraChange);
    bind("OnLevelComplete", &MissionController::OnLevelComplete);
    bind("OnGameOver", &MissionController::OnGameOver);
    bind("InstExit", &MissionController::InstExit);
}

// The level must exist in all three arrays: with five roots and start points but four time limits,
// a stored 4 plays as level 0.
int MissionController::currentLevel() const {
    const int level = app().prefs().getInt(keys::Level);
    const auto inScene = [level](std::size_t size) { return level >= 0 && static_cast<std::size_t>(level) < size; };
    return inScene(Level.size()) && inScene(SetLevelTime.size()) && inScene(PlayerStartingPoint.size()) ? level : 0;
}

void MissionController::prepareLevel() {
    app().setTimeScale(timescale::Normal);
    app().setMasterVolume(app().prefs().getFloat(keys::Sound));
    ArrowOn = true;
    LevelCheck = currentLevel();
    if (const int stored = app().prefs().getInt(keys::Level); stored != LevelCheck)
        app().log("Level " + std::to_string(stored) + " is not in this scene; playing level 0");
    // The chosen level's root goes off here too, so placeVehicle has to come later to switch it on
    // again.
    if (LevelCheck >= 0)
        for (int k = 0; k <= LevelCheck; ++k) mission::entry(Level, k).setActive(false);
    InstructionPanel.setActive(true);
}

void MissionController::placeVehicle() {
    transform().copyWorldPose(mission::entry(PlayerStartingPoint, currentLevel()));
    mission::entry(Level, LevelCheck).setActive(true);
    LevelTime = mission::entry(SetLevelTime, LevelCheck);
}

void MissionController::startChain() {
    target = find("P1").transform();
    GetAllCheckpoints();
    writeCounter();
}

void MissionController::GetAllCheckpoints() {
    CPs = find("CheckPoints").transform();
    TotalCheckPoints = count = CPs.childCount();
    CheckPoint.clear();
    for (int k = 0; k < TotalCheckPoints; ++k) CheckPoint.push_back(CPs.child(k).object());
}

void MissionController::writeCounter() const {
    CheckText.setText(std::to_string(counter) + " / " + std::to_string(count));
}

void MissionController::countContact() {
    ++counter;
    writeCounter();
}

void MissionController::update() {
    if (ArrowOn && target.valid()) Arrow.transform().lookAt(target.position(), Vec3::up());
}

void MissionController::onCollisionEnter(const Collision& collision) {
    if (collision.compareTag("Water") && fail) startFailed(FailCause::Water);
}

// With three elements, contacts move i through 1 and 2 to 3; the last one leaves target unchanged,
// and later ones return at the first check.
void MissionController::chainStep(SceneObject touched) {
    if (i >= static_cast<int>(CheckPoint.size())) return;
    Source.playOneShot(CpSound);
    touched.destroy();
    countContact();
    mission::entry(CheckPoint, i).destroy();
    if (lightNextCheckPoint()) target = mission::entry(CheckPoint, i).transform();
}

bool MissionController::lightNextCheckPoint() {
    ++i;
    if (i >= TotalCheckPoints) {
        app().log("AllCollected");
        return false;
    }
    mission::entry(CheckPoint, i).setActive(true);
    return true;
}

// The text is written before the decrement: a limit of 2 shows 2 after one second and 1 after two,
// then the mission ends at once without showing 0.
TimedSequence MissionController::TimerCo() {
    for (;;) {
        if (LevelTime <= 0) {
            timeUp = true;
            OnGameOver();
            co_return;
        }
        co_await wait(1.0);
        TimerText.setText(std::to_string(LevelTime));
        --LevelTime;
    }
}

// Both controllers' endings raise the tow controller's flag: the tow countdown and the finish
// trigger watch it.
TimedSequence MissionController::Complete() {
    app().setMasterVolume(0.0f);
    mission::freeze(object());
    Arrow.setActive(false);
    beginComplete();
    GamePlay::StopCo = true;
    // Otherwise the countdown could still reach OnGameOver during the waits below.
    stopSequence("TimerCo");
    co_await wait(1.5);

    const int level = currentLevel();
    if (level == rules::MissionWithoutNext) NextBtn.setActive(false);
    PrefsStore& prefs = app().prefs();
    // Finishing level 2 with MissionCheck at 2 stores 3 and adds the three-second wait; replaying
    // level 1 goes straight to the panel.
    if (mission::openNextMission(prefs, level)) {
        app().log(mission::nextMissionLine(prefs.getInt(keys::MissionCheck)));
        co_await wait(3.0);
    }

    LevelCompletePanel.setActive(true);
    showEndAdverts();
    co_await wait(1.0);

    // Time freezes last because wait counts game time, which a frozen scale would hold up.
    app().setTimeScale(timescale::Frozen);
}

const char* MissionController::failText(FailCause cause) {
    switch (cause) {
        case FailCause::Water:
            return "fell into the water";
        case FailCause::TimeUp:
            return "time ran out";
        case FailCause::CargoDropped:
            return "the cargo fell off";
    }
    return "";
}

// The vehicle is left moving for half a second before it is frozen; the panel follows two seconds
// later.
TimedSequence MissionController::Failed(FailCause cause) {
    app().setMasterVolume(0.0f);
    GamePlay::StopCo = true;
    co_await wait(0.5);

    mission::freeze(object());
    co_await wait(2.0);

    FailReason.setText(failText(cause));
    failPanel().setActive(true);
    showEndAdverts();
    co_await wait(1.0);

    app().setMasterVolume(0.0f);
    app().setTimeScale(timescale::Frozen);
}

void MissionController::CameraChange() {
    const int c = cam;
    // Three calls take cam from 0 through 1 and 2 back to 0, as case 2 overrides this increment.
    cam = c + 1;
    switch (c) {
        case 0:
            VehicleCamera.setActive(false);
            Camera1.setActive(true);
            break;
        case 1:
            Camera1.setActive(false);
            Camera2.setActive(true);
            break;
        case 2:
            VehicleCamera.setActive(true);
            Camera2.setActive(false);
            cam = 0;
            break;
        default:
            break;
    }
}

void MissionController::InstExit() {
    InstructionPanel.setActive(false);
    // The name is what lets Complete stop the countdown.
    startSequence("TimerCo", TimerCo());
}

}  // namespace furrow
