#pragma once

#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// The cargo mission controller on the player's vehicle: sets the level up, runs the checkpoint
// chain and the countdown, and ends the mission when the fill bar of a loading or delivery zone
// is full, or in `Failed` on water, a dropped cargo or the end of the countdown.
class GamePlay1 : public Behaviour {
public:
    GamePlay1();
    [[nodiscard]] std::string_view className() const override { return "GamePlay1"; }

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(const Collider& other) override;
    void onTriggerStay(const Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    void CameraChange();
    void OnLevelComplete();
    void OnGameComplete();
    void OnGameOver();
    void InstExit();

    // Launch values of the class-wide fields.
    static void resetClassWide();

    SceneObject PlayPanel;
    SceneObject LevelCompletePanel;
    SceneObject LevelFailPanel;
    SceneObject NextBtn;
    SceneObject InstructionPanel;
    SceneObject RainParticles;
    SceneObject SnowParticles;
    SceneObject StromPartical;
    SceneObject WinPartical;
    SceneObject WinCamera;
    SceneObject Dust;
    SceneObject SliderPanel;
    SceneObject BlackPanel;
    UiText TimerText;
    UiText CheckText;
    UiText InsText;
    UiText t1;
    UiText t2;
    UiText t3;
    std::vector<SceneObject> Mission;
    std::vector<SceneObject> Level;
    std::vector<SceneObject> Cargo;
    std::vector<SceneObject> CargoLevel;

private:
    std::int32_t LevelTime = 0;

public:
    std::int32_t Testnum = 0;
    std::vector<std::int32_t> SetLevelTime;

private:
    std::int32_t LevelCheck = 0;

public:
    std::vector<Transform> PlayerStartingPoint;

private:
    std::int32_t Checkpoint = 0;

public:
    std::vector<SceneObject> CheckPoint;

private:
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t PickdPoints = 0;
    std::int32_t TotalCheckPoints = 0;
    std::int32_t TotalChilds = 0;
    Transform CPs;
    Transform Child;
    std::int32_t counter = 0;
    std::int32_t count = 0;
    Transform target;

public:
    SceneObject Arrow;
    AudioSource WindAndSnowSfx;
    AudioSource RainStormSfx;
    AudioSource DesertSfx;
    Material RainyskyBox;
    Material ShinyskyBox;
    Light Directlght;
    SceneObject VehicleCamera;
    SceneObject Camera1;
    SceneObject Camera2;
    SceneObject ParkCamera;
    SceneObject Door;
    std::int32_t cam = 0;
    static bool Inside;
    float time = 0.0f;
    bool insideFlag = true;
    bool insideFlag2 = true;
    bool BusPark = true;
    static bool StopCo;

private:
    bool ArrowOn = true;

public:
    Slider SliderGame;

private:
    std::int32_t CargoNum = 0;
    bool GameplayFail = false;
    bool GameplayComplete = false;
    bool fail = true;
    bool x = true;

public:
    AudioClip CpSound;
    AudioSource Source;
    static BehaviourRef<GamePlay1> ins;

private:
    // How this mission has ended so far: the first ending wins, so a failure cannot follow a
    // loading zone or a completion, and no completion can follow a failure.
    enum class Ending : std::uint8_t { None, Loading, Completing, Failing };
    Ending ending = Ending::None;

    void SetLevel();
    void GetAllCheckpoints();
    TimedSequence TimerCo();
    TimedSequence Fadded();
    TimedSequence Complete();
    TimedSequence Failed();

    // "Level", or the first mission when the scene has no such level.
    [[nodiscard]] int currentLevel() const;
    void startFailed();
    [[nodiscard]] bool mayComplete() const { return ending == Ending::None || ending == Ending::Loading; }
    void fillBar();
    void writeCounter() const;
};

}  // namespace furrow
