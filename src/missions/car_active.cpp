/*
 * Reads the stored level and tractor number in awake, switches both tractors' objects off, then
 * switches on the chosen one's. The three arrays run in parallel: one index picks a tractor, its
 * camera and its companion object.
 */
#include "missions/car_active.hpp"

#include <algorithm>

#include "platform/prefs_store.hpp"
#include "state/keys.hpp"

namespace furrow {

namespace {
constexpr std::size_t kFirstTractor = 0;

// An index past the end gives an empty SceneObject, so arrays shorter than two are never read out
// of bounds.
SceneObject entry(const std::vector<SceneObject>& array, std::size_t index) {
    return index < array.size() ? array[index] : SceneObject{};
}
}  // namespace

void CarActive::awake() {
    LevelCheck = app().prefs().getInt(keys::Level);
    entry(Car, 0).setActive(false);
    entry(Car, 1).setActive(false);
    entry(Inexit, 0).setActive(false);
    entry(Inexit, 1).setActive(false);
    entry(Cam, 0).setActive(false);
    entry(Cam, 1).setActive(false);
    entry(Car, chosenCar()).setActive(true);
    entry(Cam, chosenCar()).setActive(true);
    entry(Inexit, chosenCar()).setActive(true);
}

std::size_t CarActive::chosenCar() const {
    const int stored = app().prefs().getInt(keys::CarNo);
    // The shortest array sets the limit, so the chosen index is valid in all three. With sizes 2,
    // 2 and 1, a stored 1 falls back to tractor 0. Negative numbers are ruled out before the cast
    // to an unsigned type.
    const std::size_t choices = std::min({Car.size(), Cam.size(), Inexit.size()});
    return stored >= 0 && static_cast<std::size_t>(stored) < choices ? static_cast<std::size_t>(stored) : kFirstTractor;
}

void CarActive::SetLevel() {
    switch (LevelCheck) {
        case 0:
        case 4:
        case 8:
        case 12:
        case 16:
            ChaseCameraConfig(entry(Car, chosenCar())).setDistance(8.0f);
            ChaseCameraConfig(entry(Car, chosenCar())).setHeight(5.0f);
            break;
        // Level 13 gets a stronger engine and then falls through for the same far camera as levels
        // 1, 5, 9 and 17.
        case 13:
            VehicleController(entry(Car, chosenCar())).setEngineTorque(15000.0f);
            [[fallthrough]];
        case 1:
        case 5:
        case 9:
        case 17:
            ChaseCameraConfig(entry(Car, chosenCar())).setDistance(15.0f);
            ChaseCameraConfig(entry(Car, chosenCar())).setHeight(10.0f);
            break;
        default:
            break;
    }
}

}  // namespace furrow
