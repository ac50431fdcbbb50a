#include "missions/game_play.hpp"

#include "ads/ads_script.hpp"
#include "missions/mission_mechanics.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

namespace {
constexpr const char* kGoToLocation = "GO TO LOCATION\nFOLLOW CHECKPOINT ";
constexpr const char* kPullTheCar = "PULL THE CAR\nFOLLOW CHECKPOINT \nGO TO FINAL POINT ";
}  // namespace

bool GamePlay::Inside = false;
bool GamePlay::StopCo = false;

void GamePlay::resetClassWide() {
    Inside = false;
    StopCo = false;
}

GamePlay::GamePlay() {
    bind("CameraChange", &GamePlay::CameraChange);
    bind("OnLevelComplete", &GamePlay::OnLevelComplete);
    bind("OnGameOver", &GamePlay::OnGameOver);
    bind("Steer", &GamePlay::Steer);
    bind("Tilt", &GamePlay::Tilt);
    bind("InstExit", &GamePlay::InstExit);
}

int GamePlay::currentLevel() const {
    return mission::levelInScene(app().prefs().getInt(keys::Level),
                                 {Level.size(), SetLevelTime.size(), PlayerStartingPoint.size()});
}

void GamePlay::start() {
    app().setTimeScale(timescale::Normal);
    app().setMasterVolume(app().prefs().getFloat(keys::Sound));
    StopCo = false;
    ArrowOn = true;
    LevelCheck = currentLevel();
    if (const int stored = app().prefs().getInt(keys::Level); stored != LevelCheck)
        app().log(mission::levelFallbackLine(stored));
    if (LevelCheck >= 0)
        for (int k = 0; k <= LevelCheck; ++k) mission::entry(Level, k).setActive(false);
    InstructionPanel.setActive(true);
    SetLevel();
    transform().copyWorldPose(mission::entry(PlayerStartingPoint, currentLevel()));
    mission::entry(Level, LevelCheck).setActive(true);
    LevelTime = mission::entry(SetLevelTime, LevelCheck);
    target = find("P1").transform();
    GetAllCheckpoints();
    writeCounter();
}

void GamePlay::SetLevel() {
    if (LevelCheck < 0 || LevelCheck > rules::LastTowMission) return;
    if (LevelCheck % 2 == 0) {
        InsText.setText(kGoToLocation);
        return;
    }
    join1.setActive(false);
    join2.setActive(true);
    mission::entry(JoinCars, (LevelCheck - 1) / 2).setActive(true);
    InsText.setText(kPullTheCar);
}

void GamePlay::GetAllCheckpoints() {
    CPs = find("CheckPoints").transform();
    TotalCheckPoints = count = CPs.childCount();
    app().log("chechpointCount " + std::to_string(TotalCheckPoints));
    CheckPoint = mission::gatherChain(CPs);
}

void GamePlay::writeCounter() const { mission::writeCounter(CheckText, counter, count); }

void GamePlay::update() {
    if (ArrowOn) mission::aimArrow(Arrow, target);
    if (StopCo) stopSequence("TimerCo");
}

void GamePlay::onTriggerEnter(const Collider& other) {
    const SceneObject touched = other.object;
    if (touched.compareTag("CheckPoints")) {
        mission::chainStep(app(), {CheckPoint, i, TotalCheckPoints, counter, count, target, CheckText}, touched,
                           Source, CpSound);
    } else if (touched.compareTag("CheckPoint2")) {
        ArrowOn = false;
        ++counter;
        writeCounter();
        touched.destroy();
        Arrow.setActive(false);
        ++i;
        if (i >= TotalCheckPoints) {
            app().log("AllCollected");
            return;
        }
        mission::entry(CheckPoint, i).setActive(true);
    } else if (touched.compareTag("EndPoint")) {
        if (ended()) return;
        ++counter;
        writeCounter();
        touched.destroy();
        PrefsStore& prefs = app().prefs();
        const int level = currentLevel();
        if (prefs.getInt(keys::MissionCheck) == level + 1) prefs.setInt(keys::MissionCheck, level + 2);
        startSequence("Complete", Complete());
    } else if (touched.compareTag("Water")) {
        if (fail) startFailed();
    }
}

void GamePlay::onCollisionEnter(const Collision& collision) {
    if (collision.compareTag("Water") && fail) startFailed();
}

void GamePlay::startFailed() {
    if (ended()) return;
    fail = false;
    startSequence("Failed", Failed());
}

void GamePlay::onTriggerStay(const Collider& other) {
    if (!other.compareTag("Bus_Park")) return;
    time += app().deltaTime();
    if (time <= 2.0f) return;
    transform().copyWorldPose(mission::entry(TruckSetPos, currentLevel()));
    mission::freeze(object());
    ++counter;
    writeCounter();
    other.object.destroy();
    Arrow.setActive(false);
    ++i;
    if (i < TotalCheckPoints)
        mission::entry(CheckPoint, i).setActive(true);
    else
        app().log("AllCollected");
    startSequence("PlayerWait", PlayerWait());
}

TimedSequence GamePlay::PlayerWait() {
    co_await wait(2.0);
    join1.setActive(true);
    CameraView.setActive(true);
    Animator(join1).setEnabled(true);
    co_await wait(1.5);
    Animator(join1.transform().child(0).object()).setEnabled(true);
    co_await wait(1.0);
}

TimedSequence GamePlay::TimerCo() {
    for (;;) {
        if (LevelTime <= 0) {
            OnGameOver();
            co_return;
        }
        co_await wait(1.0);
        mission::showCountdown(TimerText, LevelTime);
    }
}

TimedSequence GamePlay::Complete() {
    complete = true;
    app().setMasterVolume(0.0f);
    mission::freeze(object());
    Arrow.setActive(false);
    CameraView.setActive(true);
    StopCo = true;
    stopSequence("TimerCo");
    co_await wait(1.5);

    const int level = currentLevel();
    if (level == rules::MissionWithoutNext) NextBtn.setActive(false);
    PrefsStore& prefs = app().prefs();
    if (prefs.getInt(keys::MissionCheck) == level) {
        prefs.setInt(keys::MissionCheck, level + 1);
        app().log(mission::nextMissionLine(prefs.getInt(keys::MissionCheck)));
        co_await wait(3.0);
    }

    LevelCompletePanel.setActive(true);
    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->ShowBottomRightLargeBanner();
        ads->ShowInterstitial();
    }
    co_await wait(1.0);

    app().setTimeScale(timescale::Frozen);
}

TimedSequence GamePlay::Failed() {
    app().setMasterVolume(0.0f);
    StopCo = true;
    co_await wait(0.5);

    mission::freeze(object());
    co_await wait(2.0);

    GameOverPanel.setActive(true);
    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->ShowBottomRightLargeBanner();
        ads->ShowInterstitial();
    }
    co_await wait(1.0);

    app().setMasterVolume(0.0f);
    app().setTimeScale(timescale::Frozen);
}

void GamePlay::CameraChange() { mission::cycleCamera(cam, VehicleCamera, Camera1, Camera2); }

void GamePlay::OnLevelComplete() {
    if (ended()) return;
    stopSequence("TimerCo");
    startSequence("Complete", Complete());
}

void GamePlay::OnGameOver() {
    if (ended()) return;
    startSequence("Failed", Failed());
}

void GamePlay::Steer() {
    ster.setActive(false);
    tillt.setActive(true);
}

void GamePlay::Tilt() {
    ster.setActive(true);
    tillt.setActive(false);
}

void GamePlay::InstExit() {
    InstructionPanel.setActive(false);
    startSequence("TimerCo", TimerCo());
}

}  // namespace furrow
