#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// The boot scene's loader: shows the top-left banner and moves on to the menu 2 seconds later.
class Loading : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "Loading"; }
    void start() override;

private:
    TimedSequence Loadding1();
};

}  // namespace furrow
