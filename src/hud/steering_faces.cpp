/*
 * Chooses the visible face once, in awake, by the mode that follows the one in force. After that
 * update only rewrites the labels, when the app's mode no longer matches the one last written, so
 * a change made elsewhere shows up too.
 */
#include "hud/steering_faces.hpp"

#include <string>

namespace furrow {

SteeringInputMode SteeringFaces::after(SteeringInputMode mode) {
    switch (mode) {
        case SteeringInputMode::SteeringWheel:
            return SteeringInputMode::GyroTilt;
        case SteeringInputMode::GyroTilt:
            return SteeringInputMode::TouchButtons;
        case SteeringInputMode::TouchButtons:
            return SteeringInputMode::SteeringWheel;
    }
    // Reached only by a value outside the three modes, which restarts the cycle at the wheel.
    return SteeringInputMode::SteeringWheel;
}

std::string_view SteeringFaces::name(SteeringInputMode mode) {
    switch (mode) {
        case SteeringInputMode::SteeringWheel:
            return "WHEEL";
        case SteeringInputMode::GyroTilt:
            return "TILT";
        case SteeringInputMode::TouchButtons:
            return "BUTTONS";
    }
    return "";
}

void SteeringFaces::awake() {
    const SteeringInputMode next = after(app().steeringInputMode());
    // With the wheel in force, only a face that sets tilt is shown.
    for (Face& f : faces) f.button.setActive(f.sets == next);
    writeLabels();
}

void SteeringFaces::update() {
    // An empty m_written differs from every mode, so labels never written count as out of date.
    if (m_written != app().steeringInputMode()) writeLabels();
}

void SteeringFaces::writeLabels() {
    const SteeringInputMode mode = app().steeringInputMode();
    // Hidden faces are written too, so their text is right whenever they are shown. With the wheel
    // in force the tilt face reads "STEERING: WHEEL" over "press for TILT".
    for (Face& f : faces)
        f.label.setText("STEERING: " + std::string(name(mode)) + "\npress for " + std::string(name(f.sets)));
    m_written = mode;
}

}  // namespace furrow
