#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/input_state.hpp"
#include "engine/input/pointer_event.hpp"
#include "engine/ui/driving_controls_layout.hpp"
#include "platform/application.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

// The driving-controls canvas: touch buttons, tilt or an on-screen wheel, turned into
// DriveInput. Several pointers may hold controls at once. The brake pedal brakes and then
// reverses, like the back key.
class DrivingControls {
public:
    static constexpr float kMaxWheelDegrees = 450.0f;
    static constexpr float kWheelReturnDegreesPerSecond = 900.0f;
    static constexpr float kKeyWheelDegreesPerSecond = 1800.0f;
    static constexpr float kMaxTiltDegrees = 30.0f;
    static constexpr float kTiltDeadZoneDegrees = 2.0f;

    DrivingControls() { relayOut(); }

    // A change of mode lets go of every control.
    void setMode(SteeringInputMode mode);
    [[nodiscard]] SteeringInputMode mode() const { return m_mode; }
    // Lays the controls out for the screen (pixels); presses keep their controls.
    void setScreen(Vec2 screen);
    // Hidden controls take no presses and let go of the ones held.
    void setVisible(bool visible, ObjectId canvas = {});
    [[nodiscard]] bool visible() const { return m_visible; }

    // True when a control of the mode in force took the press.
    bool press(PointerId id, Vec2 point);
    void move(PointerId id, Vec2 point);
    void release(PointerId id);
    void releaseAll();
    [[nodiscard]] bool owns(PointerId id) const { return m_pointers.contains(id); }

    // The device's roll in degrees, clockwise positive; none when there is no tilt source.
    void setTilt(std::optional<float> degrees) { m_tilt = degrees; }
    [[nodiscard]] float tiltCentre() const { return m_tiltCentre; }

    // Steering from the keyboard, -1 to 1: a wheel nobody holds is drawn turning with it, so it
    // never shows straight ahead while the tractor turns. It steers nothing itself.
    void setKeySteer(float steer) { m_keySteer = std::clamp(steer, -1.0f, 1.0f); }

    // Lets a released wheel spring back and the drawn wheel follow the keys.
    void advance(double realSeconds);

    [[nodiscard]] DriveInput drive() const;
    [[nodiscard]] float wheelAngle() const { return m_wheelAngle; }
    [[nodiscard]] bool pressed(DriveControl control) const;
    [[nodiscard]] DrivingControlsLayout layout() const;

private:
    struct Placed {
        DriveControl control;
        Vec2 min;
        Vec2 max;
    };
    struct Pointer {
        Vec2 position;
        bool wheel = false;
        std::optional<DriveControl> over;
    };

    void relayOut();
    [[nodiscard]] std::optional<DriveControl> controlAt(Vec2 point) const;
    [[nodiscard]] bool onWheel(Vec2 point) const;
    [[nodiscard]] float tiltSteer() const;
    void turnWheel(Pointer& pointer, Vec2 point);

    SteeringInputMode m_mode = SteeringInputMode::TouchButtons;
    Vec2 m_screen{1280, 720};
    bool m_visible = false;
    ObjectId m_canvas;
    std::vector<Placed> m_placed;
    Vec2 m_wheelCentre;
    float m_wheelRadius = 0.0f;
    Vec2 m_gaugeMin;
    Vec2 m_gaugeMax;
    std::map<PointerId, Pointer> m_pointers;
    float m_wheelAngle = 0.0f;
    float m_keySteer = 0.0f;
    float m_keyWheelAngle = 0.0f;
    std::optional<float> m_grabAngle;  // pointer's bearing from the wheel centre last seen
    std::optional<float> m_tilt;
    float m_tiltCentre = 0.0f;
};

}  // namespace furrow
