#pragma once

namespace furrow {

// What the driven vehicle is doing, as its sounds follow it; each figure 0..1.
struct DriveSound {
    bool running = false;   // a vehicle is driven: its engine runs
    float throttle = 0.0f;  // the pedal, where it drives
    float speed = 0.0f;     // over the vehicle's top speed
    float load = 0.0f;      // the share of the full drive force the engine gives
    float brake = 0.0f;     // the share of the full brake force
    float slip = 0.0f;      // how far the tyre that slides most slides
    bool towing = false;    // a car hangs on the hitch, which the wheels do not feel
};

// The engine's note: how fast it turns (0 idle, 1 full revs), how loud it is and how hard it
// works, which makes it rougher and brighter.
struct EngineTone {
    float rpm = 0.0f;
    float level = 0.0f;
    float effort = 0.0f;
};

// How loud the tyres scrub over the ground and the brakes rub.
struct TyreTone {
    float skid = 0.0f;
    float brake = 0.0f;
};

[[nodiscard]] EngineTone engineTone(const DriveSound& sound);
[[nodiscard]] TyreTone tyreTone(const DriveSound& sound);

}  // namespace furrow
