/*
 * Gathers SDL events into an InputFrame and hands it to PlayerInput once per frame. beginFrame
 * polls the queue through translate, which appends pointer events and key presses as they arrive
 * and keeps what is held in members that outlast the frame. apply then adds the sampled state
 * (held keys, tilt, controller axes), passes the frame on and starts an empty one. Pointer
 * positions depend on the window and drawable sizes, so these are refreshed before polling and
 * again after it.
 */
#include "engine/input/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

std::optional<AppKey> appKeyFor(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return AppKey::Escape;
        case SDL_SCANCODE_C:
            return AppKey::Camera;
        case SDL_SCANCODE_F11:
            return AppKey::F11;
        case SDL_SCANCODE_F12:
            return AppKey::F12;
        default:
            return std::nullopt;
    }
}

// Arrows both navigate and drive, while WASD only drives; whether an arrow moves the focus is
// settled later, in MenuFocus.
std::optional<NavKey> navKeyFor(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
            return NavKey::Up;
        case SDL_SCANCODE_DOWN:
            return NavKey::Down;
        case SDL_SCANCODE_LEFT:
            return NavKey::Left;
        case SDL_SCANCODE_RIGHT:
            return NavKey::Right;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return NavKey::Press;
        default:
            return std::nullopt;
    }
}

// Sint16 reaches -32768, which divided by 32767 is just below -1; the clamp brings it back into
// range.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

// Asks the first display only; an unknown orientation counts as landscape.
ScreenOrientation orientationOfDisplay() {
    switch (SDL_GetDisplayOrientation(0)) {
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            return ScreenOrientation::LandscapeFlipped;
        case SDL_ORIENTATION_PORTRAIT:
            return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            return ScreenOrientation::PortraitFlipped;
        default:
            return ScreenOrientation::Landscape;
    }
}

}  // namespace

// One departure can report Left more than once, for example minimised and then focus lost, so
// callers should treat the result as a state and not as a toggle.
std::optional<Presence> presenceChange(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return Presence::Left;
                // A browser's page shown again (a phone's screen unlocked) may give no focus event.
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Presence::Returned;
                default:
                    return std::nullopt;
            }
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            return Presence::Left;
        case SDL_APP_DIDENTERFOREGROUND:
            return Presence::Returned;
        default:
            return std::nullopt;
    }
}

float tiltFromAccelerometer(Vec3 a, ScreenOrientation orientation) {
    // The component of "up" along the screen's left edge, against the rest: steady however far
    // the device leans towards or away from the player.
    const auto roll = [](float side, float rest1, float rest2) {
        // The second argument is never negative, so the result stays within -90..90 degrees. In
        // landscape (8.5, 4.9, 0) gives about 30 degrees; leaning the device back to (6, 4.9, 6)
        // leaves the hypotenuse near 8.5 and the angle the same.
        return std::atan2(side, std::hypot(rest1, rest2)) * kRadToDeg;
    };
    // The device axis running across the screen is y in landscape and x in portrait; turning the
    // screen by half a circle flips its sign.
    switch (orientation) {
        case ScreenOrientation::Landscape:
            return roll(a.y, a.x, a.z);
        case ScreenOrientation::LandscapeFlipped:
            return roll(-a.y, a.x, a.z);
        case ScreenOrientation::Portrait:
            return roll(-a.x, a.y, a.z);
        case ScreenOrientation::PortraitFlipped:
            return roll(a.x, a.y, a.z);
    }
    return 0.0f;
}

void SdlInput::SensorCloser::operator()(_SDL_Sensor* sensor) const { SDL_SensorClose(sensor); }

void SdlInput::PadCloser::operator()(_SDL_GameController* pad) const { SDL_GameControllerClose(pad); }

SdlInput::SdlInput(SDL_Window* window) : m_window(window) {
    // Controllers already plugged in arrive as device-added events, as later ones do.
    m_padsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Each subsystem's success is kept on its own, so the destructor quits only what started.
    // Without sensors the object still works, and readTilt uses its other sources.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    m_sensorsReady = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        // The first accelerometer that opens is kept; one that fails to open leaves the pointer
        // null and the search goes on.
        m_accelerometer.reset(SDL_SensorOpen(i));
        if (m_accelerometer) break;
    }
}

SdlInput::~SdlInput() {
    // Handles must close before their subsystem quits. Left to the members' own destructors, they
    // would close only after this body, when SDL has already shut the subsystem down.
    m_accelerometer.reset();
    if (m_sensorsReady) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    m_pads.clear();
    if (m_padsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::padPlugged(int deviceIndex) {
    // The added event carries a device index, which can shift as devices come and go, while the
    // removal and button events carry the instance id. The map is therefore keyed by instance, and
    // a controller announced twice is opened once.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || m_pads.contains(instance)) return;
    // A controller that fails to open is not stored, so every entry in m_pads holds a non-null
    // handle.
    if (Pad pad{SDL_GameControllerOpen(deviceIndex)}) m_pads.emplace(instance, std::move(pad));
}

// SDL sends no repeats for controller buttons, so a held D-pad moves the focus one step, unlike a
// held arrow key.
void SdlInput::padButton(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            m_frame.nav.push_back(NavKey::Press);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            m_frame.appKeys.push_back(AppKey::Back);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            m_frame.appKeys.push_back(AppKey::Pause);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            m_frame.nav.push_back(NavKey::Up);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            m_frame.nav.push_back(NavKey::Down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            m_frame.nav.push_back(NavKey::Left);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            m_frame.nav.push_back(NavKey::Right);
            break;
        default:
            break;
    }
}

PadState SdlInput::readPads() const {
    // All controllers drive together: sticks at -0.4 and 0.3 read as -0.4, the stronger trigger
    // counts, and X on any of them brakes.
    PadState state;
    for (const auto& entry : m_pads) {
        SDL_GameController* const pad = entry.second.get();
        const auto axis = [pad](SDL_GameControllerAxis a) { return axisValue(SDL_GameControllerGetAxis(pad, a)); };
        const float x = axis(SDL_CONTROLLER_AXIS_LEFTX);
        if (std::abs(x) > std::abs(state.stickX)) state.stickX = x;
        state.leftTrigger = std::max(state.leftTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        state.rightTrigger = std::max(state.rightTrigger, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        state.brake = state.brake || SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X) != 0;
    }
    return state;
}

void SdlInput::rumble(float strength, int milliseconds) {
    // Strength is clamped before the cast because a value outside Uint16 could not be converted;
    // 0.5 becomes 32767. The second motor gets half the level, and a negative duration becomes 0.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    const auto ms = static_cast<Uint32>(std::max(milliseconds, 0));
    for (const auto& [instance, pad] : m_pads)
        if (SDL_GameControllerHasRumble(pad.get()))
            (void)SDL_GameControllerRumble(pad.get(), level, static_cast<Uint16>(level / 2), ms);
}

void SdlInput::setSizes(Vec2 window, Vec2 drawable) {
    m_windowSize = window;
    m_drawableSize = drawable;
}

void SdlInput::refreshSizes(Engine& engine) {
    if (m_window == nullptr) {
        // Without a window both sizes equal the viewport, so toPixels changes nothing.
        setSizes(engine.viewport(), engine.viewport());
        return;
    }
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    SDL_GL_GetDrawableSize(m_window, &pw, &ph);
    // A size of zero keeps the last good sizes, so the scale and the viewport never collapse.
    if (w > 0 && h > 0 && pw > 0 && ph > 0)
        setSizes({static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(pw), static_cast<float>(ph)});
}

Vec2 SdlInput::toPixels(int x, int y) const {
    // With a 1280x720 window and a 2560x1440 drawable, a click at (100, 50) becomes (200, 100).
    const float sx = m_windowSize.x > 0 ? m_drawableSize.x / m_windowSize.x : 1.0f;
    const float sy = m_windowSize.y > 0 ? m_drawableSize.y / m_windowSize.y : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

PointerId SdlInput::fingerPointer(std::int64_t touch, std::int64_t finger, bool create) {
    // Finger ids are told apart per touch device, so the key holds both.
    const auto key = std::make_pair(touch, finger);
    const auto it = m_fingers.find(key);
    if (it != m_fingers.end()) return it->second;
    // Finger pointers count up from 0, so kMousePointer (-1) can stand for an unknown finger.
    if (!create) return kMousePointer;
    return m_fingers[key] = m_nextFinger++;
}

void SdlInput::letGoOfEverything() {
    // Cancel, not Up, so that losing the focus does not complete a press. Clearing the map also
    // means later events of a finger still on the glass are dropped until it touches down anew.
    for (const auto& [key, id] : m_fingers) m_frame.pointers.push_back({id, PointerPhase::Cancel, {}});
    m_fingers.clear();
    if (m_mouseHeld) m_frame.pointers.push_back({kMousePointer, PointerPhase::Cancel, m_mouse.value_or(Vec2{})});
    m_mouseHeld = false;
    m_keysHeld.reset();
    m_otherButtonsHeld = {};
}

void SdlInput::translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            m_frame.quit = true;
            break;
        case SDL_WINDOWEVENT:
            // Only noted here; apply turns it into a flag that lasts one frame.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m_resizePending = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) letGoOfEverything();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = e.key.keysym.scancode;
            // Guards the bitset, whose operator[] does not check its index.
            if (static_cast<std::size_t>(code) >= m_keysHeld.size()) break;
            m_keysHeld[static_cast<std::size_t>(code)] = e.type == SDL_KEYDOWN;
            if (e.type != SDL_KEYDOWN) break;
            if (e.key.repeat == 0)
                if (const auto key = appKeyFor(code)) m_frame.appKeys.push_back(*key);
            // A held arrow keeps moving the focus; a held Enter presses once.
            if (const auto nav = navKeyFor(code); nav && (e.key.repeat == 0 || *nav != NavKey::Press))
                m_frame.nav.push_back(*nav);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            padPlugged(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Erasing the entry also closes the controller. One that was never opened is not in
            // the map and causes no pause.
            if (m_pads.erase(e.cdevice.which) > 0) m_frame.padLost = true;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (m_pads.contains(e.cbutton.which)) padButton(e.cbutton.button);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            m_mouse = toPixels(e.motion.x, e.motion.y);
            m_frame.pointers.push_back({kMousePointer, PointerPhase::Move, *m_mouse});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            m_mouse = toPixels(e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT) {
                // A release whose press was already cancelled, as after a lost focus, is dropped.
                if (!down && !m_mouseHeld) break;
                // A release lost outside the window must not leave the old press behind.
                if (down && m_mouseHeld) m_frame.pointers.push_back({kMousePointer, PointerPhase::Cancel, *m_mouse});
                m_mouseHeld = down;
                m_frame.pointers.push_back({kMousePointer, down ? PointerPhase::Down : PointerPhase::Up, *m_mouse});
            } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
                const std::size_t i = e.button.button == SDL_BUTTON_RIGHT ? 0 : 1;
                // Down stays set until the frame is handed over, so a click that starts and ends
                // between two frames is still seen, with held already false.
                if (down) m_frame.otherButtonsDown[i] = true;
                m_otherButtonsHeld[i] = down;
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL gives finger positions as fractions of the window, so they scale straight to
            // drawable pixels: 0.5 across 1280 is 640.
            const Vec2 at{e.tfinger.x * m_drawableSize.x, e.tfinger.y * m_drawableSize.y};
            const bool isDown = e.type == SDL_FINGERDOWN;
            // Only a touch-down makes a new pointer; a move or lift of an unknown finger is
            // ignored.
            const PointerId id = fingerPointer(e.tfinger.touchId, e.tfinger.fingerId, isDown);
            if (id == kMousePointer) break;
            // The id is already copied, so the Up below still carries it; the finger's next touch
            // gets a fresh one.
            if (e.type == SDL_FINGERUP) m_fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
            const PointerPhase phase =
                isDown ? PointerPhase::Down : (e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move);
            m_frame.pointers.push_back({id, phase, at});
            break;
        }
        default:
            break;
    }
}

std::optional<float> SdlInput::readTilt() const {
    // Sources in order of preference: SDL's accelerometer, then the reading set from outside, then
    // the steering keys. A failed sensor read falls through to the next, and every path returns a
    // value.
    if (m_accelerometer) {
        float data[3] = {0, 0, 0};
        if (SDL_SensorGetData(m_accelerometer.get(), data, 3) == 0)
            return tiltFromAccelerometer({data[0], data[1], data[2]}, orientationOfDisplay());
    }
    if (m_reading) return tiltFromAccelerometer(m_reading->accel, m_reading->orientation);
    // No sensor: the left and right keys stand in for the device's roll. The mouse would not do:
    // it has to cross the screen to the pedals, and would steer on its way and while it holds one.
    const float roll = (m_frame.keys.right ? 1.0f : 0.0f) - (m_frame.keys.left ? 1.0f : 0.0f);
    // Both keys or neither give 0; one alone gives full tilt to its side.
    return roll * DrivingControls::kMaxTiltDegrees;
}

void SdlInput::apply(Engine& engine, double realSeconds) {
    m_frame.otherButtonsHeld = m_otherButtonsHeld;
    const auto held = [&](SDL_Scancode a, SDL_Scancode b) {
        return m_keysHeld[static_cast<std::size_t>(a)] || m_keysHeld[static_cast<std::size_t>(b)];
    };
    m_frame.keys.left = held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    m_frame.keys.right = held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D);
    m_frame.keys.ahead = held(SDL_SCANCODE_UP, SDL_SCANCODE_W);
    m_frame.keys.back = held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
    m_frame.keys.brake = m_keysHeld[SDL_SCANCODE_SPACE];
    // Must follow the key lines above, because readTilt may fall back on m_frame.keys.
    m_frame.tiltDegrees = readTilt();
    m_frame.pad = readPads();

    // True for exactly one applied frame after a size change.
    m_resized = m_resizePending;
    m_resizePending = false;
    // Set before the player's input runs, which lays out the canvases and the driving controls by
    // the engine's viewport.
    if (m_window != nullptr) engine.setViewport(m_drawableSize);

    m_player.apply(engine, m_frame, realSeconds);
    // Moved out before the frame is reset, so appKeys and pressed answer for the frame just
    // applied while pending already shows the next one.
    m_appKeys = std::move(m_frame.appKeys);
    m_frame = InputFrame{};
}

bool SdlInput::pressed(AppKey key) const {
    return std::find(m_appKeys.begin(), m_appKeys.end(), key) != m_appKeys.end();
}

void SdlInput::beginFrame(Engine& engine, double realSeconds) {
    refreshSizes(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) translate(e);
    // Polling can bring in a resize, so the sizes are read again before apply sets the viewport
    // from them.
    refreshSizes(engine);
    apply(engine, realSeconds);
}

}  // namespace furrow
