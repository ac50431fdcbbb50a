#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Sits on a lock overlay: while the lock shows, what it guards is switched off, so a locked
// choice can't be taken by any means, a click through the overlay included.
class LockGate : public Behaviour {
public:
    SceneObject guarded;

    [[nodiscard]] std::string_view className() const override { return "LockGate"; }
    void onEnable() override { guarded.setActive(false); }
    void onDisable() override { guarded.setActive(true); }
};

}  // namespace furrow
