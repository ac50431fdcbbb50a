#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Hides `hidden` whenever this object is shown: a result panel takes the pause controls away,
// so nothing can cover it or pause a finished mission.
class HideOnShow : public Behaviour {
public:
    std::vector<SceneObject> hidden;

    [[nodiscard]] std::string_view className() const override { return "HideOnShow"; }
    void onEnable() override;
};

}  // namespace furrow
