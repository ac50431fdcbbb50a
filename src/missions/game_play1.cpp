#include "missions/game_play1.hpp"

#include "ads/ads_script.hpp"
#include "missions/game_play.hpp"
#include "missions/mission_mechanics.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

namespace {
constexpr const char* kPickTheCargo = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nAND PICK THE CARGO";
constexpr const char* kDoNotDrop = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nDONOT DROP THE CARGO";
constexpr float kFullBar = 10.0f;
}  // namespace

bool GamePlay1::Inside = false;
bool GamePlay1::StopCo = false;
BehaviourRef<GamePlay1> GamePlay1::ins;

void GamePlay1::resetClassWide() {
    Inside = false;
    StopCo = false;
    ins.reset();
}

GamePlay1::GamePlay1() {
    bind("CameraChange", &GamePlay1::CameraChange);
    bind("OnLevelComplete", &GamePlay1::OnLevelComplete);
    bind("OnGameComplete", &GamePlay1::OnGameComplete);
    bind("OnGameOver", &GamePlay1::OnGameOver);
    bind("InstExit", &GamePlay1::InstExit);
}

void GamePlay1::awake() { ins = BehaviourRef<GamePlay1>(this); }

int GamePlay1::currentLevel() const {
    return mission::levelInScene(app().prefs().getInt(keys::Level),
                                 {Level.size(), SetLevelTime.size(), PlayerStartingPoint.size()});
}

void GamePlay1::start() {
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
    transform().copyWorldPose(mission::entry(PlayerStartingPoint, currentLevel()));
    mission::entry(Level, LevelCheck).setActive(true);
    LevelTime = mission::entry(SetLevelTime, LevelCheck);
    SetLevel();
    target = find("P1").transform();
    GetAllCheckpoints();
    writeCounter();
}

void GamePlay1::SetLevel() {
    if (LevelCheck < 0 || LevelCheck > rules::LastCargoMission) return;
    if (LevelCheck % 2 == 0) {
        CargoNum = LevelCheck;
        InsText.setText(kPickTheCargo);
        return;
    }
    mission::entry(Cargo, LevelCheck).setActive(true);
    InsText.setText(kDoNotDrop);
}

void GamePlay1::GetAllCheckpoints() {
    CPs = find("CheckPoints").transform();
    TotalCheckPoints = count = CPs.childCount();
    CheckPoint = mission::gatherChain(CPs);
}

void GamePlay1::writeCounter() const { mission::writeCounter(CheckText, counter, count); }

void GamePlay1::update() {
    if (ArrowOn) mission::aimArrow(Arrow, target);
}

void GamePlay1::onTriggerEnter(const Collider& other) {
    const SceneObject touched = other.object;
    if (touched.compareTag("CheckPoints"))
        mission::chainStep(app(), {CheckPoint, i, TotalCheckPoints, counter, count, target, CheckText}, touched,
                           Source, CpSound);
    if (touched.compareTag("Water") && fail) startFailed();
}

void GamePlay1::onCollisionEnter(const Collision& collision) {
    if (collision.compareTag("Water") && fail) startFailed();
}

void GamePlay1::fillBar() { SliderGame.setValue(SliderGame.value() + 5.0f * app().deltaTime()); }

void GamePlay1::onTriggerStay(const Collider& other) {
    const SceneObject zone = other.object;
    if (zone.compareTag("Bus_Park")) {
        fillBar();
        if (SliderGame.value() == kFullBar && x && ending == Ending::None) {
            x = false;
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
            ++counter;
            writeCounter();
            startSequence(Complete());
            zone.destroy();
        }
    }
}

TimedSequence GamePlay1::Fadded() {
    app().log("faded");
    stopSequence("TimerCo");
    PrefsStore& prefs = app().prefs();
    const int level = currentLevel();
    if (prefs.getInt(keys::MissionCheck) == level) prefs.setInt(keys::MissionCheck, level + 1);
    co_await wait(2.0);

    mission::entry(Cargo, CargoNum).setActive(true);
    mission::entry(CargoLevel, CargoNum).setActive(false);
    ParkCamera.setActive(true);
    Camera1.setActive(false);
    Camera2.setActive(false);
    VehicleCamera.setActive(false);
    mission::freeze(object());
    co_await wait(1.0);

    OnGameComplete();
}

TimedSequence GamePlay1::TimerCo() {
    for (;;) {
        if (LevelTime <= 0) {
            OnGameOver();
            co_return;
        }
        co_await wait(1.0);
        mission::showCountdown(TimerText, LevelTime);
    }
}

TimedSequence GamePlay1::Complete() {
    app().setMasterVolume(0.0f);
    mission::freeze(object());
    Arrow.setActive(false);
    GamePlay::StopCo = true;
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
    if (AdsScript* ads = AdsScript::instance.get()) ads->ShowInterstitial();
    co_await wait(1.0);

    app().setTimeScale(timescale::Frozen);
}

TimedSequence GamePlay1::Failed() {
    app().setMasterVolume(0.0f);
    GamePlay::StopCo = true;
    co_await wait(0.5);

    mission::freeze(object());
    co_await wait(2.0);

    LevelFailPanel.setActive(true);
    if (AdsScript* ads = AdsScript::instance.get()) ads->ShowInterstitial();
    co_await wait(1.0);

    app().setMasterVolume(0.0f);
    app().setTimeScale(timescale::Frozen);
}

void GamePlay1::startFailed() {
    if (ending != Ending::None) return;
    fail = false;
    ending = Ending::Failing;
    startSequence("Failed", Failed());
}

void GamePlay1::CameraChange() { mission::cycleCamera(cam, VehicleCamera, Camera1, Camera2); }

void GamePlay1::OnLevelComplete() {
    if (!mayComplete()) return;
    ending = Ending::Completing;
    stopSequence("TimerCo");
    startSequence("Complete", Complete());
}

void GamePlay1::OnGameComplete() {
    if (!mayComplete()) return;
    ending = Ending::Completing;
    stopSequence("TimerCo");
    startSequence("Complete", Complete());
}

void GamePlay1::OnGameOver() {
    if (fail) startFailed();
}

void GamePlay1::InstExit() {
    InstructionPanel.setActive(false);
    startSequence("TimerCo", TimerCo());
}

}  // namespace furrow
