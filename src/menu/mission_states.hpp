#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// The campaign's missions as the store has them, one tile each: won below the highest open
// mission, that one open, the rest locked. Written each time its panel is shown.
class MissionStates : public Behaviour {
public:
    std::vector<UiText> tiles;

    [[nodiscard]] std::string_view className() const override { return "MissionStates"; }
    void onEnable() override;
};

}  // namespace furrow
