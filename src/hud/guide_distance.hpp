#pragma once

#include <vector>

#include "behaviours/guide_target.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

// Shows on the HUD how far the vehicle in play is from where the guide leads next, in whole
// metres ("48 m"); empty when nothing is left to reach.
class GuideDistance : public Behaviour {
public:
    std::vector<SceneObject> vehicles;  // the first active one is in play
    UiText DistanceText;

    [[nodiscard]] std::string_view className() const override { return "GuideDistance"; }
    void lateUpdate() override;

private:
    GuideTargetMemo m_guide;
};

}  // namespace furrow
