#pragma once

#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// The tow mission controller on the player's vehicle: sets the level up, runs the checkpoint
// chain, the hitch zones and the countdown, and ends the mission in `Complete` or `Failed`.
class GamePlay : public Behaviour {
public:
    GamePlay();
    [[nodiscard]] std::string_view className() const override { return "GamePlay"; }

    void start() override;
    void update() override;
    void onTriggerEnter(const Collider& other) override;
    void onTriggerStay(const Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    void CameraChange();
    void OnLevelComplete();
    void OnGameOver();
    void Steer();
    void Tilt();
    void InstExit();

    // Launch values of the class-wide fields.
    static void resetClassWide();

    std::int32_t num = 0;
    SceneObject PlayPanel;
    SceneObject LevelCompletePanel;
    SceneObject GameOverPanel;
    SceneObject NextBtn;
    SceneObject InstructionPanel;
    SceneObject RainParticles;
    SceneObject SnowParticles;
    SceneObject StromPartical;
    SceneObject WinPartical;
    SceneObject Camera;
    SceneObject Dust;
    UiText TimerText;
    UiText CheckText;
    UiText InsText;
    std::vector<SceneObject> JoinCars;
    std::vector<SceneObject> Level;

private:
    std::int32_t LevelTime = 0;

public:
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
    SceneObject ster;
    SceneObject tillt;
    AudioSource WindAndSnowSfx;
    AudioSource RainStormSfx;
    AudioSource DesertSfx;
    Material RainyskyBox;
    Material ShinyskyBox;
    Light Directlght;
    SceneObject VehicleCamera;
    SceneObject Camera1;
    SceneObject Camera2;
    std::int32_t cam = 0;
    static bool Inside;
    float time = 0.0f;
    std::vector<Transform> TruckSetPos;
    SceneObject TractorPerson;
    SceneObject CanvasThird;
    SceneObject CanvasDrive;
    SceneObject Humer;
    SceneObject join1;
    SceneObject join2;
    SceneObject CameraView;
    AudioClip CpSound;
    AudioSource Source;
    static bool StopCo;

private:
    bool ArrowOn = true;
    bool fail = true;
    bool complete = false;

    void SetLevel();
    void GetAllCheckpoints();
    TimedSequence PlayerWait();
    TimedSequence TimerCo();
    TimedSequence Complete();
    TimedSequence Failed();

    // "Level", or the first mission when the scene has no such level.
    [[nodiscard]] int currentLevel() const;
    // Every ending raises StopCo in its first step and only set-up clears it, so a raised flag
    // means this mission has already ended and a later ending must not start.
    [[nodiscard]] static bool ended() { return StopCo; }
    void startFailed();
    void writeCounter() const;
};

}  // namespace furrow
