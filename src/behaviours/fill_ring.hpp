#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// A ring on a zone whose pieces light in turn, clockwise, as the zone fills: from the cargo
// controllers' fill bar when it is given, otherwise from the seconds the tow controller on the
// tractor in play has spent in hitch zones, out of the `hitchSeconds` the hitch takes.
class FillRing : public Behaviour {
public:
    std::vector<SceneObject> arcs;  // the pieces, in order round the ring
    Slider SliderGame;
    std::vector<SceneObject> tractors;
    float hitchSeconds = 2.0f;

    [[nodiscard]] std::string_view className() const override { return "FillRing"; }
    void lateUpdate() override;
    // From 0 (empty) to 1 (full).
    [[nodiscard]] float fill() const;
};

}  // namespace furrow
