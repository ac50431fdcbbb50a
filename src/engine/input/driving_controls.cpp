/*
 * Turns held pointers, device tilt and an on-screen wheel into steering and throttle. relayOut
 * places the mode's controls in screen pixels; press, move and release then keep a map of
 * pointers, each holding either a button or the wheel. drive and layout read that shared state
 * without changing it, one for driving and one for drawing. advance has to be called with the
 * elapsed time, since it springs a released wheel back and moves the separate angle that follows
 * the keys.
 */
#include "engine/input/driving_controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_layout.hpp"

namespace furrow {

namespace {

constexpr Vec2 kReference{1280, 720};

// Reference pixels of a 1280x720 canvas, measured from a lower corner: x inwards, y up. Every
// control is at least 84 on a side, a finger's width on a phone's screen.
struct CornerPlace {
    bool right;
    Vec2 centre;
    Vec2 size;
};

constexpr CornerPlace kLeft{false, {100, 100}, {150, 150}};
constexpr CornerPlace kRight{false, {270, 100}, {150, 150}};
constexpr CornerPlace kSetCentre{false, {135, 65}, {220, 90}};
constexpr CornerPlace kBrake{true, {290, 100}, {140, 150}};
constexpr CornerPlace kAccelerate{true, {110, 125}, {150, 210}};
constexpr Vec2 kWheelCentre{200, 200};
constexpr float kWheelRadius = 160.0f;
// The tilt's indicator, from the bottom centre: above the name of the tractor.
constexpr Vec2 kGaugeCentre{0, 84};
constexpr Vec2 kGaugeSize{260, 24};
// Near the hub the pointer's bearing jumps about; turning there would spin the wheel.
constexpr float kHubFraction = 0.15f;

// Into (-180, 180], the short way round: a bearing going from 170 to -170 differs by -340, which
// becomes a turn of 20.
float wrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d <= -180.0f) d += 360.0f;
    return d;
}

float bearing(Vec2 from, Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg; }

float distanceBetween(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Setting the mode already in force changes nothing, so held controls stay held. Otherwise
// pointers are dropped before the new layout is made, or relayOut would press whatever now lies
// under them.
void DrivingControls::setMode(SteeringInputMode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    releaseAll();
    m_wheelAngle = 0.0f;
    relayOut();
}

void DrivingControls::setScreen(Vec2 screen) {
    if (screen == m_screen && !m_placed.empty()) return;
    m_screen = screen;
    relayOut();
}

void DrivingControls::setVisible(bool visible, ObjectId canvas) {
    // Taken even when the visibility stays the same, so the canvas can change while the controls
    // are shown.
    m_canvas = canvas;
    if (visible == m_visible) return;
    m_visible = visible;
    if (!visible) releaseAll();
    if (m_placed.empty()) relayOut();
}

void DrivingControls::relayOut() {
    const float scale = canvasScale(m_screen, kReference);
    const LocalRect canvas = canvasRect(m_screen, scale);
    const float width = canvas.size().x;
    // Canvas units (y up from the bottom edge) to screen pixels (y down from the top).
    const auto toScreen = [&](Vec2 p) { return Vec2{p.x * scale, m_screen.y - p.y * scale}; };
    const auto place = [&](DriveControl control, const CornerPlace& at) {
        // Right-hand places count from the right edge: on a canvas 1280 wide the brake's 290 gives
        // a centre at x 990.
        const Vec2 centre{at.right ? width - at.centre.x : at.centre.x, at.centre.y};
        // The upper canvas edge becomes the smaller screen y, so min stays below max on both axes,
        // as controlAt needs.
        const Vec2 topLeft = toScreen({centre.x - at.size.x / 2, centre.y + at.size.y / 2});
        const Vec2 bottomRight = toScreen({centre.x + at.size.x / 2, centre.y - at.size.y / 2});
        m_placed.push_back({control, topLeft, bottomRight});
    };
    m_placed.clear();
    // A zero radius means there is no wheel: onWheel and layout both test for it, and only the
    // wheel mode sets another.
    m_wheelRadius = 0.0f;
    switch (m_mode) {
        case SteeringInputMode::TouchButtons:
            place(DriveControl::Left, kLeft);
            place(DriveControl::Right, kRight);
            break;
        case SteeringInputMode::GyroTilt: {
            place(DriveControl::SetCentre, kSetCentre);
            const Vec2 c{width / 2 + kGaugeCentre.x, kGaugeCentre.y};
            m_gaugeMin = toScreen({c.x - kGaugeSize.x / 2, c.y + kGaugeSize.y / 2});
            m_gaugeMax = toScreen({c.x + kGaugeSize.x / 2, c.y - kGaugeSize.y / 2});
            break;
        }
        case SteeringInputMode::SteeringWheel:
            m_wheelCentre = toScreen(kWheelCentre);
            m_wheelRadius = kWheelRadius * scale;
            break;
    }
    place(DriveControl::Brake, kBrake);
    place(DriveControl::Accelerate, kAccelerate);
    // Moved controls: each held pointer presses what is under it now.
    for (auto& [id, pointer] : m_pointers)
        if (!pointer.wheel) pointer.over = controlAt(pointer.position);
}

// Edges count as inside, and where controls overlap the one placed first wins.
std::optional<DriveControl> DrivingControls::controlAt(Vec2 point) const {
    for (const Placed& p : m_placed)
        if (point.x >= p.min.x && point.x <= p.max.x && point.y >= p.min.y && point.y <= p.max.y) return p.control;
    return std::nullopt;
}

bool DrivingControls::onWheel(Vec2 point) const {
    return m_wheelRadius > 0.0f && distanceBetween(m_wheelCentre, point) <= m_wheelRadius;
}

bool DrivingControls::press(PointerId id, Vec2 point) {
    if (!m_visible) return false;
    // A second press with the same id starts afresh instead of keeping what the pointer held
    // before.
    release(id);
    if (onWheel(point)) {
        // One pointer at a time turns the wheel; a second one on it is refused, even if a button
        // lies there too.
        const bool wheelTaken =
            std::any_of(m_pointers.begin(), m_pointers.end(), [](const auto& e) { return e.second.wheel; });
        if (wheelTaken) return false;
        m_pointers[id] = Pointer{point, true, std::nullopt};
        // With no earlier bearing, the turnWheel call below only records where the wheel was
        // gripped, so the press itself does not turn it.
        m_grabAngle.reset();
        turnWheel(m_pointers[id], point);
        return true;
    }
    const std::optional<DriveControl> control = controlAt(point);
    if (!control) return false;
    m_pointers[id] = Pointer{point, false, control};
    // The present tilt becomes straight ahead; without a tilt reading the old centre stays.
    if (*control == DriveControl::SetCentre && m_tilt) m_tiltCentre = *m_tilt;
    return true;
}

void DrivingControls::move(PointerId id, Vec2 point) {
    const auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
    Pointer& pointer = it->second;
    // A pointer that took the wheel keeps it beyond the rim and presses no button it slides over.
    if (pointer.wheel) {
        turnWheel(pointer, point);
        return;
    }
    pointer.position = point;
    const std::optional<DriveControl> over = controlAt(point);
    // Sliding a thumb onto the set-centre control does not set the centre; only a press does.
    pointer.over = over == DriveControl::SetCentre && pointer.over != DriveControl::SetCentre ? std::nullopt : over;
}

// Adds up small changes of bearing rather than using the bearing itself, so the wheel can go past
// a full turn. Screen y points down, so a growing bearing is clockwise and a positive angle steers
// right.
void DrivingControls::turnWheel(Pointer& pointer, Vec2 point) {
    pointer.position = point;
    if (distanceBetween(m_wheelCentre, point) < m_wheelRadius * kHubFraction) {
        // Forgetting the bearing makes the next point outside the hub a new grip; a thumb crossing
        // the hub would otherwise turn the wheel by up to half a turn at once.
        m_grabAngle.reset();
        return;
    }
    const float now = bearing(m_wheelCentre, point);
    if (m_grabAngle)
        m_wheelAngle = std::clamp(m_wheelAngle + wrapDegrees(now - *m_grabAngle), -kMaxWheelDegrees, kMaxWheelDegrees);
    // Stored even when the clamp cut the turn short, so turning back from the stop takes effect at
    // once.
    m_grabAngle = now;
}

void DrivingControls::release(PointerId id) {
    const auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;
    // The wheel angle is kept here; advance brings it back to zero over time.
    if (it->second.wheel) m_grabAngle.reset();
    m_pointers.erase(it);
}

void DrivingControls::releaseAll() {
    m_pointers.clear();
    m_grabAngle.reset();
}

void DrivingControls::advance(double realSeconds) {
    const float keyStep = kKeyWheelDegreesPerSecond * static_cast<float>(realSeconds);
    const float keyAim = m_keySteer * kMaxWheelDegrees;
    // Clamping the target to one step around the present angle moves towards it without
    // overshooting: 0.1 s allows 180 degrees, so 0 heading for 450 becomes 180. realSeconds must
    // not be negative, as the bounds would then cross.
    m_keyWheelAngle = std::clamp(keyAim, m_keyWheelAngle - keyStep, m_keyWheelAngle + keyStep);
    const bool held = std::any_of(m_pointers.begin(), m_pointers.end(), [](const auto& e) { return e.second.wheel; });
    if (held || m_wheelAngle == 0.0f) return;
    const float step = kWheelReturnDegreesPerSecond * static_cast<float>(realSeconds);
    // Stops at zero rather than swinging past it; from the full 450 degrees the return takes half
    // a second.
    m_wheelAngle = m_wheelAngle > 0.0f ? std::max(0.0f, m_wheelAngle - step) : std::min(0.0f, m_wheelAngle + step);
}

bool DrivingControls::pressed(DriveControl control) const {
    // A pointer on the wheel has an empty `over`, which equals no control.
    return std::any_of(m_pointers.begin(), m_pointers.end(), [&](const auto& e) { return e.second.over == control; });
}

float DrivingControls::tiltSteer() const {
    if (!m_tilt) return 0.0f;
    const float off = wrapDegrees(*m_tilt - m_tiltCentre);
    const float beyond = std::abs(off) - kTiltDeadZoneDegrees;
    if (beyond <= 0.0f) return 0.0f;
    // Measured from the dead zone's edge, so steering grows from zero without a jump: 16 degrees
    // off centre is 14 beyond it, and 14 / 28 gives 0.5.
    const float amount = std::min(1.0f, beyond / (kMaxTiltDegrees - kTiltDeadZoneDegrees));
    return off > 0.0f ? amount : -amount;
}

DriveInput DrivingControls::drive() const {
    DriveInput d;
    if (!m_visible) return d;
    const auto on = [&](DriveControl c) { return pressed(c) ? 1.0f : 0.0f; };
    // Both pedals held cancel out to zero.
    d.throttle = on(DriveControl::Accelerate) - on(DriveControl::Brake);
    switch (m_mode) {
        case SteeringInputMode::TouchButtons:
            d.steer = on(DriveControl::Right) - on(DriveControl::Left);
            break;
        case SteeringInputMode::GyroTilt:
            d.steer = tiltSteer();
            break;
        case SteeringInputMode::SteeringWheel:
            d.steer = m_wheelAngle / kMaxWheelDegrees;
            break;
    }
    return d;
}

DrivingControlsLayout DrivingControls::layout() const {
    DrivingControlsLayout out;
    out.visible = m_visible;
    out.canvas = m_canvas;
    out.mode = m_mode;
    for (const Placed& p : m_placed) out.buttons.push_back({p.control, p.min, p.max, pressed(p.control)});
    out.hasWheel = m_wheelRadius > 0.0f;
    out.wheelCentre = m_wheelCentre;
    out.wheelRadius = m_wheelRadius;
    out.wheelHeld = std::any_of(m_pointers.begin(), m_pointers.end(), [](const auto& e) { return e.second.wheel; });
    // A held wheel shows its own angle; otherwise the larger of the touch and key angles is drawn,
    // while drive uses the touch angle alone.
    out.wheelAngle =
        !out.wheelHeld && std::abs(m_keyWheelAngle) > std::abs(m_wheelAngle) ? m_keyWheelAngle : m_wheelAngle;
    out.tiltSteer = tiltSteer();
    out.gaugeMin = m_gaugeMin;
    out.gaugeMax = m_gaugeMax;
    return out;
}

}  // namespace furrow
