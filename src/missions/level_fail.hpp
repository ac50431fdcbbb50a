#pragma once

#include <cstdint>

#include "platform/behaviour.hpp"

namespace furrow {

// The cargo-drop hazard: the first cargo that strikes it fails the cargo mission.
class LevelFail : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "LevelFail"; }
    void onCollisionEnter(const Collision& collision) override;

    bool flag = true;

private:
    [[maybe_unused]] std::int32_t levelNo = 0;
};

}  // namespace furrow
