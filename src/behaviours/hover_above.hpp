#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Keeps an object hovering above whichever of its candidates is in play: the guide arrow.
class HoverAbove : public Behaviour {
public:
    std::vector<SceneObject> candidates;
    float height = 4.0f;

    [[nodiscard]] std::string_view className() const override { return "HoverAbove"; }
    void lateUpdate() override;
};

}  // namespace furrow
