#pragma once

#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Replaces the terrain's texture layers with one layer per texture of `tex2`.
class check : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "check"; }
    void start() override;

    std::vector<Texture2D> tex2;
    Terrain Terrainn;
};

}  // namespace furrow
