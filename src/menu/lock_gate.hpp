#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Sits on a lock overlay: while the lock shows, what it guards is switched off, so a locked
// choice can't be taken by any means, a click through the overlay included.
class LockGate : public Behaviour {
public:
    std::vector<SceneObject> guarded;

    [[nodiscard]] std::string_view className() const override { return "LockGate"; }
    void onEnable() override;
    void onDisable() override;
};

}  // namespace furrow
