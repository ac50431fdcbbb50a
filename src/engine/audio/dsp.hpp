#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

// Small building blocks of the synthesised sounds, each a few multiply-adds per sample.
namespace furrow::dsp {

// 0..1; NaN gives 0.
[[nodiscard]] inline float unit(float v) { return v >= 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// 0 below `from`, 1 above `to`, smooth between.
[[nodiscard]] inline float smoothstep(float from, float to, float v) {
    const float t = unit((v - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// Linear up to the knee, then bending smoothly towards full scale, which it never reaches: the
// mix stays clean at ordinary levels and a pile-up of loud sounds never clips. NaN gives 0.
[[nodiscard]] inline float softLimit(float x) {
    constexpr float kKnee = 0.6f;
    if (std::isnan(x)) return 0.0f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0.0f ? -bent : bent;
}

// Filter states that have decayed this far are zero: below it floats turn subnormal, slow on
// most processors.
[[nodiscard]] inline float flushed(float v) { return std::fabs(v) < 1e-15f ? 0.0f : v; }

// Per-sample factor of a one-pole glide that covers 63% of a step in `seconds`.
[[nodiscard]] inline float glide(float sampleRate, float seconds) {
    return 1.0f - std::exp(-1.0f / (seconds * sampleRate));
}

// White noise in -1..1, the same sequence for the same seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : m_state(seed == 0 ? 1u : seed) {}
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(static_cast<std::int32_t>(m_state)) * (1.0f / 2147483648.0f);
    }

private:
    std::uint32_t m_state;
};

// A state-variable filter (trapezoidal): stable at any cutoff, and its cutoff may move while it
// runs without a click.
class Svf {
public:
    struct Out {
        float low;
        float band;
        float high;
    };

    void tune(float sampleRate, float cutoff, float q) {
        const float f = std::fmin(cutoff, 0.45f * sampleRate);
        const float g = std::tan(std::numbers::pi_v<float> * f / sampleRate);
        m_k = 1.0f / q;
        m_a1 = 1.0f / (1.0f + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }
    Out step(float x) {
        const float v3 = x - m_ic2;
        const float v1 = m_a1 * m_ic1 + m_a2 * v3;
        const float v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2.0f * v1 - m_ic1;
        m_ic2 = 2.0f * v2 - m_ic2;
        return {v2, v1, x - m_k * v1 - v2};
    }
    float band(float x) { return step(x).band; }
    float low(float x) { return step(x).low; }
    void flush() {
        m_ic1 = flushed(m_ic1);
        m_ic2 = flushed(m_ic2);
    }

private:
    float m_k = 1.0f, m_a1 = 1.0f, m_a2 = 0.0f, m_a3 = 0.0f;
    float m_ic1 = 0.0f, m_ic2 = 0.0f;
};

}  // namespace furrow::dsp
