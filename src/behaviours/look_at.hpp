#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// Placed in the scene but does nothing.
class LookAt : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "LookAt"; }
};

}  // namespace furrow
