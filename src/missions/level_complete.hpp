#pragma once

#include <cstdint>

#include "platform/behaviour.hpp"

namespace furrow {

// The finish trigger: meeting an object tagged "CubeFinish" removes it and completes the mission.
class LevelComplete : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "LevelComplete"; }
    void start() override;
    void onTriggerEnter(const Collider& other) override;

    SceneObject CanvasDrive;
    SceneObject CanvasThird;
    SceneObject CompletePanel;
    SceneObject NextBtn;
    SceneObject UsedUi;
    SceneObject Text;
    SceneObject Check;
    SceneObject CameraView;
    SceneObject GameOverPanel;
    bool flag = true;

private:
    std::int32_t levelNo = 0;

    TimedSequence Complete();
};

}  // namespace furrow
