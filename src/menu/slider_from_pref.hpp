#pragma once

#include <string>

#include "platform/behaviour.hpp"

namespace furrow {

// Shows a stored value on its slider when the menu opens (after the first launch wrote it).
class SliderFromPref : public Behaviour {
public:
    std::string key;

    [[nodiscard]] std::string_view className() const override { return "SliderFromPref"; }
    void start() override;
};

}  // namespace furrow
