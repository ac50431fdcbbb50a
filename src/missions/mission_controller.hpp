#pragma once

#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// What the tow and cargo controllers share: the fields both are given, the level set-up, the
// checkpoint chain with its counter and guide arrow, the countdown, the camera cycle, and the
// completion and failure sequences. Each controller adds its own fields, its level table, its
// zones and the rule that lets its mission end only once.
class MissionController : public Behaviour {
public:
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

    void CameraChange();
    virtual void OnLevelComplete() = 0;
    virtual void OnGameOver() = 0;
    void InstExit();

    SceneObject PlayPanel;
    SceneObject LevelCompletePanel;
    SceneObject NextBtn;
    SceneObject InstructionPanel;
    SceneObject RainParticles;
    SceneObject SnowParticles;
    SceneObject StromPartical;
    SceneObject WinPartical;
    SceneObject Dust;
    UiText TimerText;
    UiText CheckText;
    UiText InsText;
    std::vector<SceneObject> Level;
    std::vector<std::int32_t> SetLevelTime;
    std::vector<Transform> PlayerStartingPoint;
    std::vector<SceneObject> CheckPoint;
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
    std::int32_t cam = 0;
    float time = 0.0f;
    AudioClip CpSound;
    AudioSource Source;
    // On the failure panel beside its title: why the mission failed.
    UiText FailReason;

protected:
    enum class FailCause : std::uint8_t { Water, TimeUp, CargoDropped };
    [[nodiscard]] static const char* failText(FailCause cause);

    MissionController();

    std::int32_t LevelTime = 0;
    std::int32_t LevelCheck = 0;
    std::int32_t Checkpoint = 0;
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
    bool ArrowOn = true;
    bool fail = true;
    // Set by the countdown as it runs out, so that OnGameOver knows it was the clock.
    bool timeUp = false;

    // The set-up in three parts; each controller runs its level table between them where its
    // rules put it.
    // Normal time and sound, the arrow on, the level read, the roots up to it off, the
    // instructions shown.
    void prepareLevel();
    // The vehicle at the level's start, the level's root on, its time limit taken.
    void placeVehicle();
    // The arrow's first target "P1", the chain gathered and the counter shown.
    void startChain();

    // "Level", or the first mission when the scene has no such level.
    [[nodiscard]] int currentLevel() const;

    // Adds a contact to the counter and rewrites its text.
    void countContact();
    // A "CheckPoints" contact: once the chain is used up it is ignored; before that it plays the
    // sound, counts, retires the element and lights the next one.
    void chainStep(SceneObject touched);
    // Moves on along the chain and lights the next element; false, with the line saying so, when
    // the chain is used up.
    bool lightNextCheckPoint();

    TimedSequence TimerCo();
    TimedSequence Complete();
    TimedSequence Failed(FailCause cause);

    // What differs in how the two controllers end a mission.
    // Starts `Failed` unless this mission may no longer fail.
    virtual void startFailed(FailCause cause) = 0;
    // What the first step of `Complete` adds.
    virtual void beginComplete() {}
    // The panel that `Failed` shows.
    [[nodiscard]] virtual SceneObject failPanel() const = 0;
    // The adverts that come with the completion or failure panel.
    virtual void showEndAdverts() = 0;

private:
    void GetAllCheckpoints();
    void writeCounter() const;
};

}  // namespace furrow
