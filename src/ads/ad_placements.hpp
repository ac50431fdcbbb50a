#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Calls ad manager operations by name when its scene starts, so each scene arranges the
// placements it uses (a banner left visible by an earlier scene is hidden before a new request).
class AdPlacements : public Behaviour {
public:
    std::vector<std::string> operations;

    [[nodiscard]] std::string_view className() const override { return "AdPlacements"; }
    void start() override;
};

}  // namespace furrow
