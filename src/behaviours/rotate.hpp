#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Circles `target` by a fixed angle each frame, whatever the frame time.
class Rotate : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "Rotate"; }
    void update() override;

    SceneObject target;
};

}  // namespace furrow
