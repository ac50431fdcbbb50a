#pragma once

#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Puts the level's whole time limit on the countdown text when the mission starts: the
// countdown itself writes its first number only a second later.
class TimeLimitText : public Behaviour {
public:
    UiText TimerText;
    std::vector<std::int32_t> SetLevelTime;

    TimeLimitText();
    [[nodiscard]] std::string_view className() const override { return "TimeLimitText"; }

    void ShowTimeLimit();
};

}  // namespace furrow
