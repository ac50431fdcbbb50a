#pragma once

#include <vector>

#include "behaviours/guide_target.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

// A column of light with a ring round its foot that stands where the player is led next and
// pulses, so that the next gate or pad shows from across the farm. The ring is sized to the
// target's trigger; everything goes dark when nothing is left to reach.
class GuideBeacon : public Behaviour {
public:
    std::vector<SceneObject> vehicles;  // the first active one is in play
    SceneObject Light;                  // holds the column and the ring
    SceneObject Column;
    SceneObject Halo;
    float period = 1.2f;  // seconds of one pulse

    [[nodiscard]] std::string_view className() const override { return "GuideBeacon"; }
    void start() override;
    void lateUpdate() override;

private:
    float m_phase = 0.0f;
    float m_columnAlpha = 1.0f;
    GuideTargetMemo m_guide;
};

}  // namespace furrow
