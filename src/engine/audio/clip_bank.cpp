#include "engine/audio/clip_bank.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace furrow {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::vector<float> synthClick(int rate) {
    const auto length = static_cast<std::size_t>(rate * 0.02);
    std::vector<float> s(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        s[i] = static_cast<float>(0.45 * std::exp(-t / 0.003) * std::sin(kTwoPi * 2000.0 * t));
    }
    return s;
}

// One bell-like note: a quick attack, a slow decay, an octave partial for shine.
void addNote(std::vector<float>& s, int rate, double start, double frequency) {
    const auto first = static_cast<std::size_t>(start * rate);
    for (std::size_t i = first; i < s.size(); ++i) {
        const double t = static_cast<double>(i - first) / rate;
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.15);
        const double tone = std::sin(kTwoPi * frequency * t) + 0.3 * std::sin(kTwoPi * 2.0 * frequency * t);
        s[i] += static_cast<float>(0.3 * envelope * tone);
    }
}

std::vector<float> synthCheckpoint(int rate) {
    std::vector<float> s(static_cast<std::size_t>(rate * 0.7));
    addNote(s, rate, 0.0, 659.25);
    addNote(s, rate, 0.12, 880.0);
    // Fade the tail so the voice ends on silence.
    const auto fade = static_cast<std::size_t>(rate * 0.01);
    for (std::size_t k = 0; k < fade; ++k) s[s.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
    return s;
}

std::vector<float> synthEngine(int rate) {
    // Half a second holding 24 cycles: 48 Hz at the normal rate, with a firing pulse at 24 Hz.
    const auto length = static_cast<std::size_t>(rate / 2);
    constexpr double kCycles = 24.0;
    std::vector<float> s(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(length);
        const double a = kTwoPi * kCycles * x;
        const double tone = (std::sin(a) + 0.5 * std::sin(2 * a) + 0.33 * std::sin(3 * a) + 0.25 * std::sin(4 * a)) / 2.08;
        const double pulse = 0.75 + 0.25 * std::sin(kTwoPi * (kCycles / 2) * x);
        s[i] = static_cast<float>(0.3 * tone * pulse);
    }
    return s;
}

}  // namespace

void ClipBank::synthesise() const {
    std::call_once(m_synthesised, [this] {
        m_click = synthClick(m_sampleRate);
        m_checkpoint = synthCheckpoint(m_sampleRate);
        m_engine = synthEngine(m_sampleRate);
    });
}

ClipId ClipBank::resolve(std::string_view name) {
    if (name == "checkpoint") return ClipId::Checkpoint;
    if (name == "engine") return ClipId::Engine;
    return ClipId::Click;
}

std::span<const float> ClipBank::samples(ClipId clip) const {
    synthesise();
    switch (clip) {
        case ClipId::Checkpoint: return m_checkpoint;
        case ClipId::Engine: return m_engine;
        case ClipId::Click: break;
    }
    return m_click;
}

}  // namespace furrow
