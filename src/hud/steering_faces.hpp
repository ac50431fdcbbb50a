#pragma once

#include <optional>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// The pause menu's steering button, three faces of which one shows: from scene start the face
// whose press moves on from the mode in force, and on every face the mode in force and the one
// a press sets.
class SteeringFaces : public Behaviour {
public:
    struct Face {
        SceneObject button;
        UiText label;
        SteeringInputMode sets = SteeringInputMode::TouchButtons;
    };
    std::vector<Face> faces;

    [[nodiscard]] std::string_view className() const override { return "SteeringFaces"; }
    void awake() override;
    void update() override;

    // The mode the cycle goes on to: wheel, tilt, buttons, and round again.
    [[nodiscard]] static SteeringInputMode after(SteeringInputMode mode);
    [[nodiscard]] static std::string_view name(SteeringInputMode mode);

private:
    void writeLabels();
    std::optional<SteeringInputMode> m_written;
};

}  // namespace furrow
