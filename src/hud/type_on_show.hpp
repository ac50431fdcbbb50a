#pragma once

#include <string>

#include "platform/behaviour.hpp"

namespace furrow {

// Asks the typewriter text to type again, in a font and colour, each time this object is shown.
// The text is empty from the moment it shows; the request goes out on the first frame after, when
// the typewriter has started.
class TypeOnShow : public Behaviour {
public:
    UiText textArea;
    int IndexNo = 0;
    int FontNo = 0;
    std::string color;

    [[nodiscard]] std::string_view className() const override { return "TypeOnShow"; }
    void onEnable() override;
    void update() override;

private:
    bool m_pending = false;
};

}  // namespace furrow
