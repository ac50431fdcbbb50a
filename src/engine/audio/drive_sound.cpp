#include "engine/audio/drive_sound.hpp"

#include <algorithm>

#include "engine/audio/dsp.hpp"

namespace furrow {

namespace {
// Standing with the pedal down, the engine revs this far; wheels that spin let it rev further.
constexpr float kFreeRev = 0.3f;
constexpr float kSpinRev = 0.4f;
// Even with nothing to pull, an engine given throttle works at this share of its full effort.
constexpr float kBaseEffort = 0.25f;
// The car in tow, as a share of the engine's effort that the wheels do not show.
constexpr float kTowLoad = 0.45f;
}  // namespace

EngineTone engineTone(const DriveSound& s) {
    if (!s.running) return {};
    const float throttle = dsp::unit(s.throttle);
    const float slip = dsp::unit(s.slip);
    float load = dsp::unit(s.load);
    if (s.towing) load += (1.0f - load) * kTowLoad;
    EngineTone tone;
    tone.rpm = std::max(dsp::unit(s.speed), throttle * (kFreeRev + kSpinRev * slip));
    tone.effort = throttle * (kBaseEffort + (1.0f - kBaseEffort) * load);
    tone.level = 0.7f + 0.05f * tone.rpm + 0.25f * tone.effort;
    return tone;
}

TyreTone tyreTone(const DriveSound& s) {
    if (!s.running) return {};
    const float speed = dsp::unit(s.speed);
    const float brake = dsp::unit(s.brake);
    // Tyres slide when they are asked for more grip than they have (a sharp turn, spinning
    // wheels), and a full stop from speed locks them.
    const float sliding = dsp::smoothstep(0.15f, 0.5f, dsp::unit(s.slip)) * dsp::smoothstep(0.05f, 0.3f, speed);
    const float lockedUp = dsp::smoothstep(0.7f, 1.0f, brake) * dsp::smoothstep(0.3f, 0.8f, speed);
    TyreTone tone;
    tone.skid = std::max(sliding, lockedUp);
    tone.brake = dsp::smoothstep(0.15f, 0.6f, brake) * dsp::smoothstep(0.01f, 0.25f, speed) * (1.0f - 0.5f * tone.skid);
    return tone;
}

}  // namespace furrow
