#pragma once

#include "platform/behaviour.hpp"

namespace furrow {

// A patch of mud that holds back a vehicle standing in it: the drag deepens from nothing at the
// rim to `drag` (per second of the vehicle's speed) `edge` metres in, so a tractor sinks into it
// rather than hitting a wall.
class Mud : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "Mud"; }
    void onTriggerStay(const Collider& other) override;

    float drag = 0.6f;
    Vec2 size{10, 10};  // width and depth of the patch, along its own x and z
    float edge = 3.0f;
};

}  // namespace furrow
