#pragma once

#include <string>
#include <string_view>

namespace furrow {

// What a scenario does with the driven vehicle. The gameplay session provides it once vehicles
// drive; each call answers false with `error` saying what was expected and what was found (for
// example "a driven vehicle, found none in scene main").
class DrivenVehicleControl {
public:
    virtual ~DrivenVehicleControl() = default;

    // Held until changed; (0, 0) lets go. Ends a touch.
    virtual bool setDrive(float throttle, float steer, std::string& error) = 0;
    // Into the nearest active trigger tagged `tag`, kept there until the next touch, leave or drive.
    virtual bool touch(std::string_view tag, std::string& error) = 0;
    // Back to where the vehicle was before the last touch.
    virtual bool leave(std::string& error) = 0;
    virtual bool setAutopilot(bool on, std::string& error) = 0;
    // A secondary-button click through the main camera on the object named `objectName`.
    virtual bool rclick(std::string_view objectName, std::string& error) = 0;
};

}  // namespace furrow
