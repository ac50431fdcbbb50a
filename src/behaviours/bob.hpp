#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Floats its object gently up and down about the place it was put, in game time.
class Bob : public Behaviour {
public:
    float height = 0.3f;  // metres above and below
    float period = 1.6f;  // seconds of one rise and fall

    [[nodiscard]] std::string_view className() const override { return "Bob"; }
    void start() override;
    void lateUpdate() override;

private:
    Vec3 m_rest;
    float m_phase = 0.0f;
};

}  // namespace furrow
