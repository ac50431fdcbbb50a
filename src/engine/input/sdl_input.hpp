#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/player_input.hpp"
#include "engine/input/pointer_event.hpp"

struct SDL_Window;
// SDL's own tag names, declared here so that this header needs no SDL include.
struct _SDL_Sensor;          // NOLINT(bugprone-reserved-identifier)
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier)
union SDL_Event;

namespace furrow {

enum class ScreenOrientation : std::uint8_t { Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

// The device's roll, turned like a steering wheel in front of the player, from an accelerometer
// reading in the device's own axes (x right, y up, z out of the screen in its natural portrait
// orientation; gravity reads as up). Clockwise is positive.
[[nodiscard]] float tiltFromAccelerometer(Vec3 accel, ScreenOrientation orientation);

// An accelerometer reading from outside SDL (a browser's motion events), in the axes
// tiltFromAccelerometer takes, with the screen's orientation when it was read.
struct AccelerometerReading {
    Vec3 accel;
    ScreenOrientation orientation = ScreenOrientation::Landscape;
};

// Whether an SDL event says the player left the game (focus lost, minimised, hidden, sent to
// the background) or came back to it.
enum class Presence : std::uint8_t { Left, Returned };
[[nodiscard]] std::optional<Presence> presenceChange(const SDL_Event& event);

// The SDL edge of input: events into an InputFrame each frame, handed to PlayerInput before the
// engine's input step. Touches are pointers of their own; the mouse's left button is one more.
// Touch-made mouse events and mouse-made touches are dropped, so nothing counts twice. Game
// controllers are opened as they are plugged in: left stick, triggers and X drive, the D-pad and
// A move through and press the menu's buttons, B goes back, Start pauses.
class SdlInput final : public EngineSystem {
public:
    // With a window, pointers are scaled from window coordinates to drawable pixels.
    explicit SdlInput(SDL_Window* window = nullptr);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Polls SDL and applies the frame.
    void beginFrame(Engine& engine, double realSeconds) override;

    // The thin layer alone: one event into the frame being gathered.
    void translate(const SDL_Event& event);
    [[nodiscard]] const InputFrame& pending() const { return m_frame; }
    // Hands the gathered frame to the player's input and starts the next one.
    void apply(Engine& engine, double realSeconds);
    // Window coordinates and drawable pixels, when there is no window to ask.
    void setSizes(Vec2 window, Vec2 drawable);
    // Tilts the steering where SDL has no accelerometer of its own; without one the steering
    // keys stand in for the device's roll.
    void setAccelerometerReading(std::optional<AccelerometerReading> reading) { m_reading = reading; }

    // Keys for the application, pressed during the last frame, in order.
    [[nodiscard]] const std::vector<AppKey>& appKeys() const { return m_appKeys; }
    [[nodiscard]] bool pressed(AppKey key) const;
    [[nodiscard]] bool resized() const { return m_resized; }

    // A mild, short shake of every controller that can: strength 0..1.
    void rumble(float strength, int milliseconds);
    [[nodiscard]] int controllers() const { return static_cast<int>(m_pads.size()); }

    [[nodiscard]] PlayerInput& player() { return m_player; }
    [[nodiscard]] const PlayerInput& player() const { return m_player; }

private:
    struct SensorCloser {
        void operator()(_SDL_Sensor* sensor) const;
    };
    struct PadCloser {
        void operator()(_SDL_GameController* pad) const;
    };
    using Pad = std::unique_ptr<_SDL_GameController, PadCloser>;

    void refreshSizes(Engine& engine);
    [[nodiscard]] Vec2 toPixels(int x, int y) const;
    [[nodiscard]] PointerId fingerPointer(std::int64_t touch, std::int64_t finger, bool create);
    void letGoOfEverything();
    [[nodiscard]] std::optional<float> readTilt() const;
    void padPlugged(int deviceIndex);
    void padButton(std::uint8_t button);
    [[nodiscard]] PadState readPads() const;

    SDL_Window* m_window;
    PlayerInput m_player;
    InputFrame m_frame;
    std::vector<AppKey> m_appKeys;
    std::bitset<512> m_keysHeld;
    std::array<bool, 2> m_otherButtonsHeld{};
    std::map<std::pair<std::int64_t, std::int64_t>, PointerId> m_fingers;
    PointerId m_nextFinger = 0;
    bool m_mouseHeld = false;
    std::optional<Vec2> m_mouse;
    Vec2 m_windowSize{1280, 720};
    Vec2 m_drawableSize{1280, 720};
    bool m_resized = false;
    bool m_resizePending = false;
    bool m_sensorsReady = false;
    bool m_padsReady = false;
    std::unique_ptr<_SDL_Sensor, SensorCloser> m_accelerometer;
    std::optional<AccelerometerReading> m_reading;
    std::map<std::int32_t, Pad> m_pads;  // by joystick instance
};

}  // namespace furrow
