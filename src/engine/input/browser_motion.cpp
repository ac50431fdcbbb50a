/*
 * Turns the page's device motion events into accelerometer readings, each paired with the screen's
 * orientation at that moment. The registered callback gets the SdlInput itself as its user data,
 * so that input must outlive the BrowserMotion.
 */
#include "engine/input/browser_motion.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/input/device_motion.hpp"

namespace furrow {

namespace {

int screenAngle() {
    // clang-format off
    return EM_ASM_INT({
        if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
        return typeof window.orientation === "number" ? window.orientation : 0;
    });
    // clang-format on
}

EM_BOOL onMotion(int /*type*/, const EmscriptenDeviceMotionEvent* e, void* data) {
    const std::optional<Vec3> gravity = gravityFromMotion(
        e->accelerationIncludingGravityX, e->accelerationIncludingGravityY, e->accelerationIncludingGravityZ);
    // An event without a usable gravity vector leaves the previous reading in place.
    if (gravity)
        static_cast<SdlInput*>(data)->setAccelerometerReading(
            AccelerometerReading{*gravity, orientationFromScreenAngle(screenAngle())});
    return EM_FALSE;
}

}  // namespace

BrowserMotion::BrowserMotion(SdlInput& input) : m_input(input) {
    emscripten_set_devicemotion_callback(&m_input, EM_FALSE, onMotion);
}

BrowserMotion::~BrowserMotion() {
    // Unregistering comes first, so no later event can put a reading back after it is cleared.
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    m_input.setAccelerometerReading(std::nullopt);
}

}  // namespace furrow
