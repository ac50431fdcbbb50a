#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"

namespace furrow {

// Shows the tractor chosen in the garage with its camera and companion object, hides the other.
class CarActive : public Behaviour {
public:
    [[nodiscard]] std::string_view className() const override { return "CarActive"; }
    void awake() override;

    std::vector<SceneObject> Car;
    std::vector<SceneObject> Cam;
    std::vector<SceneObject> Inexit;

private:
    friend struct CarActiveAccess;

    std::int32_t LevelCheck = 0;

    void SetLevel();
    // "CarNo", or the first tractor when the stored number has no entry in the arrays.
    [[nodiscard]] std::size_t chosenCar() const;
};

}  // namespace furrow
