#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/drive_sound.hpp"
#include "engine/audio/dsp.hpp"

namespace furrow {

// A four-cylinder diesel made live: a pulse at each firing, the cylinders a little unequal,
// through a low body, an exhaust resonance and the knock of the injection, which grows with
// effort. Its note and level glide to what is asked, so that nothing jumps.
class EngineVoice {
public:
    // Firings per second at idle and at full revs.
    static constexpr float kIdleFiring = 27.0f;
    static constexpr float kFullFiring = 78.0f;

    explicit EngineVoice(int sampleRate);

    void set(const EngineTone& tone, bool running);
    // Adds the engine to `out`.
    void render(std::span<float> out);
    [[nodiscard]] bool silent() const { return !m_running && m_run < 1e-4f; }

private:
    void retune();
    void fire();

    float m_rate;
    dsp::Noise m_noise{0x2545f491u};
    // Targets, and where the glides are now.
    EngineTone m_target;
    bool m_running = false;
    float m_firing = kIdleFiring;
    float m_level = 0.0f;
    float m_effort = 0.0f;
    float m_run = 0.0f;
    // The firing cycle.
    double m_phase = 0.0;
    float m_step;  // this firing's phase step per sample, jittered a little
    int m_cylinder = 0;
    float m_pulse = 0.0f;
    float m_knock = 0.0f;
    float m_snap = 0.0f;
    float m_pulseDecay = 0.0f;
    float m_snapDecay = 0.0f;
    float m_knockDecay = 0.0f;
    dsp::Svf m_body, m_pipe, m_exhaust, m_rattle, m_injection;
    float m_dcIn = 0.0f, m_dcOut = 0.0f;
};

// The tyres scrubbing over the ground when they slide and the brakes rubbing while they slow
// the vehicle: shaped noise, each fading in and out with what is asked.
class TyreVoice {
public:
    explicit TyreVoice(int sampleRate);

    void set(const TyreTone& tone) { m_target = tone; }
    void render(std::span<float> out);
    [[nodiscard]] bool silent() const {
        return m_target.skid == 0.0f && m_target.brake == 0.0f && m_skid < 1e-4f && m_brake < 1e-4f;
    }

private:
    float m_rate;
    dsp::Noise m_noise{0x68e31da4u};
    TyreTone m_target;
    float m_skid = 0.0f;
    float m_brake = 0.0f;
    dsp::Svf m_scrub, m_squeal, m_rub, m_flutter, m_soften;
};

}  // namespace furrow
