#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Fills a bar over a number of seconds of game time: the boot screen's progress.
class ProgressBar : public Behaviour {
public:
    float seconds = 2.0f;
    float fullWidth = 600.0f;

    [[nodiscard]] std::string_view className() const override { return "ProgressBar"; }
    void update() override;

private:
    float m_elapsed = 0.0f;
};

}  // namespace furrow
