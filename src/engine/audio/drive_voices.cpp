#include "engine/audio/drive_voices.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
// Filters follow the glides every this many samples, which is far quicker than any glide.
constexpr std::size_t kRetune = 32;
// The cylinders of a worn engine never fire quite alike: the lilt of its idle.
constexpr float kCylinders[4] = {1.0f, 0.84f, 0.95f, 0.78f};
constexpr float kEngineGain = 0.16f;
}  // namespace

EngineVoice::EngineVoice(int sampleRate) : m_rate(static_cast<float>(sampleRate)), m_step(kIdleFiring / m_rate) {
    m_pipe.tune(m_rate, 105.0f, 8.0f);
    m_exhaust.tune(m_rate, 320.0f, 5.0f);
    m_rattle.tune(m_rate, 720.0f, 2.0f);
    m_injection.tune(m_rate, 2400.0f, 1.2f);
    m_knockDecay = std::exp(-1.0f / (0.002f * m_rate));
    m_snapDecay = std::exp(-1.0f / (0.0008f * m_rate));
    retune();
}

void EngineVoice::set(const EngineTone& tone, bool running) {
    m_target = tone;
    m_running = running;
}

void EngineVoice::retune() {
    m_body.tune(m_rate, 200.0f + 1400.0f * m_effort + 2.5f * m_firing, 0.8f);
    // A pulse lasts a share of the time between firings, so it stays a pulse at full revs.
    m_pulseDecay = std::exp(-1.0f / (std::clamp(0.3f / m_firing, 0.002f, 0.011f) * m_rate));
}

void EngineVoice::fire() {
    const float jitter = m_noise.next();
    m_cylinder = (m_cylinder + 1) % 4;
    const float strength = kCylinders[m_cylinder] * (1.0f + 0.08f * jitter);
    // Working hard, each firing barks and the injection knocks.
    m_pulse += strength;
    m_snap += strength * (0.7f + 0.6f * m_effort);
    m_knock += strength * (0.35f + 0.9f * m_effort);
    // Each firing comes a little early or late, as a real one does.
    m_step = m_firing / m_rate * (1.0f + 0.02f * m_noise.next());
}

void EngineVoice::render(std::span<float> out) {
    if (silent()) return;
    const float firing = kIdleFiring + (kFullFiring - kIdleFiring) * dsp::unit(m_target.rpm);
    const float pitchGlide = dsp::glide(m_rate, 0.12f);
    const float levelGlide = dsp::glide(m_rate, 0.06f);
    const float runGlide = dsp::glide(m_rate, 0.15f);
    const float level = dsp::unit(m_target.level), effort = dsp::unit(m_target.effort), run = m_running ? 1.0f : 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % kRetune == 0) retune();
        m_firing += (firing - m_firing) * pitchGlide;
        m_level += (level - m_level) * levelGlide;
        m_effort += (effort - m_effort) * levelGlide;
        m_run += (run - m_run) * runGlide;
        m_phase += m_step;
        if (m_phase >= 1.0) {
            m_phase -= 1.0;
            fire();
        }
        const float knock = m_injection.band(m_knock * m_noise.next());
        const float body = m_body.low(m_pulse);
        // The sharp front of each pulse sets the exhaust ringing. Small speakers play little
        // below 150 Hz: the pipe's upper modes carry the note there.
        const float ring = 1.2f * m_pipe.band(m_snap) + 2.4f * m_exhaust.band(m_snap) + 1.5f * m_rattle.band(m_snap);
        m_pulse *= m_pulseDecay;
        m_snap *= m_snapDecay;
        m_knock *= m_knockDecay;
        const float raw = body + ring + 0.8f * knock;
        // The pulses all push one way: take away what does not swing.
        m_dcOut = raw - m_dcIn + 0.997f * m_dcOut;
        m_dcIn = raw;
        out[i] += kEngineGain * m_level * m_run * m_dcOut;
    }
    m_pulse = dsp::flushed(m_pulse);
    m_snap = dsp::flushed(m_snap);
    m_knock = dsp::flushed(m_knock);
    m_dcOut = dsp::flushed(m_dcOut);
    m_dcIn = dsp::flushed(m_dcIn);
    m_body.flush();
    m_pipe.flush();
    m_exhaust.flush();
    m_rattle.flush();
    m_injection.flush();
}

TyreVoice::TyreVoice(int sampleRate) : m_rate(static_cast<float>(sampleRate)) {
    m_scrub.tune(m_rate, 1300.0f, 0.7f);
    m_squeal.tune(m_rate, 880.0f, 9.0f);
    m_rub.tune(m_rate, 480.0f, 1.8f);
    m_flutter.tune(m_rate, 28.0f, 0.7f);
    m_soften.tune(m_rate, 2800.0f, 0.7f);
}

void TyreVoice::render(std::span<float> out) {
    if (silent()) return;
    const float skid = dsp::unit(m_target.skid), brake = dsp::unit(m_target.brake);
    // Quick to start, a little slower to let go.
    const float skidGlide = dsp::glide(m_rate, skid > m_skid ? 0.025f : 0.09f);
    const float brakeGlide = dsp::glide(m_rate, brake > m_brake ? 0.04f : 0.12f);
    for (float& s : out) {
        m_skid += (skid - m_skid) * skidGlide;
        m_brake += (brake - m_brake) * brakeGlide;
        const float n = m_noise.next();
        // The tread grabs and lets go: a slow flutter on the scrub.
        const float grab = std::clamp(0.65f + 6.0f * m_flutter.low(m_noise.next()), 0.2f, 1.2f);
        const float scrub = m_soften.low(m_scrub.band(n) * grab) + 0.35f * m_squeal.band(n);
        s += 0.35f * m_skid * scrub + 0.25f * m_brake * m_rub.band(n);
    }
    m_scrub.flush();
    m_squeal.flush();
    m_rub.flush();
    m_flutter.flush();
    m_soften.flush();
}

}  // namespace furrow
