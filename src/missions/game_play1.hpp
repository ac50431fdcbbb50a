#pragma once

#include <cstdint>
#include <vector>

#include "missions/mission_controller.hpp"

namespace furrow {

// The cargo mission controller on the player's vehicle: besides what every mission controller
// does, it ends the mission when the fill bar of a loading or delivery zone is full, and fails it
// on a dropped cargo.
class GamePlay1 : public MissionController {
public:
    GamePlay1();
    [[nodiscard]] std::string_view className() const override { return "GamePlay1"; }

    void awake() override;
    void start() override;
    void onTriggerEnter(const Collider& other) override;
    void onTriggerStay(const Collider& other) override;

    void OnLevelComplete() override;
    void OnGameComplete();
    void OnGameOver() override;

    // Launch values of the class-wide fields.
    static void resetClassWide();

    SceneObject LevelFailPanel;
    SceneObject WinCamera;
    SceneObject SliderPanel;
    SceneObject BlackPanel;
    UiText t1;
    UiText t2;
    UiText t3;
    std::vector<SceneObject> Mission;
    std::vector<SceneObject> Cargo;
    std::vector<SceneObject> CargoLevel;
    std::int32_t Testnum = 0;
    SceneObject ParkCamera;
    SceneObject Door;
    static bool Inside;
    bool insideFlag = true;
    bool insideFlag2 = true;
    bool BusPark = true;
    static bool StopCo;
    Slider SliderGame;
    static BehaviourRef<GamePlay1> ins;

private:
    std::int32_t CargoNum = 0;
    bool GameplayFail = false;
    bool GameplayComplete = false;
    bool x = true;

    // How this mission has ended so far: the first ending wins, so a failure cannot follow a
    // loading zone or a completion, and no completion can follow a failure.
    enum class Ending : std::uint8_t { None, Loading, Completing, Failing };
    Ending ending = Ending::None;

    void SetLevel();
    TimedSequence Fadded();

    void startFailed(FailCause cause) override;
    [[nodiscard]] bool mayComplete() const { return ending == Ending::None || ending == Ending::Loading; }
    void fillBar();

    [[nodiscard]] SceneObject failPanel() const override { return LevelFailPanel; }
    void showEndAdverts() override;
};

}  // namespace furrow
