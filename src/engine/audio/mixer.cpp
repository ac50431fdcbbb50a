#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

constexpr float kIdleRate = 0.6f;
constexpr float kFullSpeedRate = 2.4f;
constexpr float kSilentLevel = 1e-4f;

float unit(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

float glideFactor(int sampleRate, double seconds) {
    return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * sampleRate)));
}

}  // namespace

Mixer::Mixer(int sampleRate)
    : m_clips(sampleRate),
      m_engineRate(kIdleRate),
      m_engineRateTarget(kIdleRate),
      m_rateGlide(glideFactor(sampleRate, 0.08)),
      m_levelGlide(glideFactor(sampleRate, 0.05)) {
    m_voices.reserve(kMaxVoices);
}

void Mixer::setGain(float gain) { m_gain = unit(gain); }

void Mixer::play(ClipId clip, float volume) {
    if (m_voices.size() == kMaxVoices) m_voices.erase(m_voices.begin());
    m_voices.push_back({clip, 0, unit(volume)});
}

void Mixer::setEngine(float speed01, bool running) {
    m_engineRateTarget = kIdleRate + (kFullSpeedRate - kIdleRate) * unit(speed01);
    m_engineLevelTarget = running ? 1.0f : 0.0f;
}

void Mixer::render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : m_voices) {
        const std::span<const float> clip = m_clips.samples(v.clip);
        const std::size_t n = std::min(out.size(), clip.size() - v.position);
        for (std::size_t i = 0; i < n; ++i) out[i] += clip[v.position + i] * v.volume;
        v.position += n;
    }
    std::erase_if(m_voices, [this](const Voice& v) { return v.position >= m_clips.samples(v.clip).size(); });
    addEngine(out);
    for (float& s : out) s = std::clamp(s * m_gain, -1.0f, 1.0f);
}

void Mixer::addEngine(std::span<float> out) {
    if (m_engineLevelTarget == 0.0f && m_engineLevel < kSilentLevel) {
        m_engineLevel = 0.0f;
        return;
    }
    const std::span<const float> loop = m_clips.samples(ClipId::Engine);
    const auto length = static_cast<double>(loop.size());
    for (float& s : out) {
        m_engineRate += (m_engineRateTarget - m_engineRate) * m_rateGlide;
        m_engineLevel += (m_engineLevelTarget - m_engineLevel) * m_levelGlide;
        const auto i = static_cast<std::size_t>(m_enginePosition);
        const auto frac = static_cast<float>(m_enginePosition - static_cast<double>(i));
        const float a = loop[i];
        const float b = loop[i + 1 == loop.size() ? 0 : i + 1];
        s += (a + (b - a) * frac) * m_engineLevel;
        m_enginePosition += m_engineRate;
        if (m_enginePosition >= length) m_enginePosition -= length;
    }
}

}  // namespace furrow
