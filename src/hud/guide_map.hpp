#pragma once

#include "behaviours/guide_target.hpp"
#include "platform/behaviour.hpp"

namespace furrow {

// Tells the minimap on its object where the player is led next, so that the map marks it.
class GuideMap : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "GuideMap"; }
    void lateUpdate() override;

private:
    GuideTargetMemo m_guide;
};

}  // namespace furrow
