#pragma once

#include <cstdint>
#include <vector>

#include "missions/mission_controller.hpp"

namespace furrow {

// The tow mission controller on the player's vehicle: besides what every mission controller
// does, it pulls a car in the odd-numbered levels, holds the vehicle at hitch zones, and ends
// the mission at the final point.
class GamePlay : public MissionController {
public:
    GamePlay();
    [[nodiscard]] std::string_view className() const override { return "GamePlay"; }

    void start() override;
    void update() override;
    void onTriggerEnter(const Collider& other) override;
    void onTriggerStay(const Collider& other) override;

    void OnLevelComplete() override;
    void OnGameOver() override;
    void Steer();
    void Tilt();

    // Launch values of the class-wide fields.
    static void resetClassWide();

    std::int32_t num = 0;
    SceneObject GameOverPanel;
    SceneObject Camera;
    std::vector<SceneObject> JoinCars;
    SceneObject ster;
    SceneObject tillt;
    static bool Inside;
    std::vector<Transform> TruckSetPos;
    SceneObject TractorPerson;
    SceneObject CanvasThird;
    SceneObject CanvasDrive;
    SceneObject Humer;
    SceneObject join1;
    SceneObject join2;
    SceneObject CameraView;
    static bool StopCo;

private:
    bool complete = false;

    void SetLevel();
    TimedSequence PlayerWait();

    // Every ending raises StopCo in its first step and only set-up clears it, so a raised flag
    // means this mission has already ended and a later ending must not start.
    [[nodiscard]] static bool ended() { return StopCo; }
    void startFailed(FailCause cause) override;

    void beginComplete() override;
    [[nodiscard]] SceneObject failPanel() const override { return GameOverPanel; }
    void showEndAdverts() override;
};

}  // namespace furrow
