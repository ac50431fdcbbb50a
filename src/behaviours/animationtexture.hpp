#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Scrolls the main texture of the object's first material; the offset keeps growing, also while
// the renderer is off.
class Animationtexture : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "Animationtexture"; }
    void lateUpdate() override;

    Vec2 Animationspeed{-0.5f, 0.0f};
    Vec2 uvOffset{0.0f, 0.0f};
};

}  // namespace furrow
