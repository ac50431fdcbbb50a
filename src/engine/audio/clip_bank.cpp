#include "engine/audio/clip_bank.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/dsp.hpp"

namespace furrow {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Clip {
    int rate;
    std::vector<float> s;

    Clip(int sampleRate, double seconds) : rate(sampleRate), s(static_cast<std::size_t>(sampleRate * seconds)) {}
    [[nodiscard]] double time(std::size_t i) const { return static_cast<double>(i) / rate; }
    [[nodiscard]] std::size_t at(double seconds) const {
        return std::min(s.size(), static_cast<std::size_t>(std::max(0.0, seconds) * rate));
    }

    // Scaled to `peak`, then faded over the last `fade` seconds so the voice ends on silence.
    std::vector<float> finish(float peak, double fade) {
        float largest = 0.0f;
        for (const float v : s) largest = std::max(largest, std::fabs(v));
        if (largest > 0.0f)
            for (float& v : s) v *= peak / largest;
        const std::size_t n = std::min(s.size(), at(fade));
        for (std::size_t k = 0; k < n; ++k) s[s.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(n);
        return std::move(s);
    }
};

// Rises from silence over `attack` seconds, then dies away with time constant `decay`.
double strike(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
    return rise * std::exp(-t / decay);
}

// A sine whose pitch falls from `high` to `low` with time constant `fall`, added from `start`.
void addDrop(Clip& c, double start, double high, double low, double fall, double decay, double amplitude) {
    double phase = 0.0;
    for (std::size_t i = c.at(start); i < c.s.size(); ++i) {
        const double t = c.time(i) - start;
        phase += kTwoPi * (low + (high - low) * std::exp(-t / fall)) / c.rate;
        c.s[i] += static_cast<float>(amplitude * strike(t, 0.003, decay) * std::sin(phase));
    }
}

std::vector<float> synthClick(int rate) {
    Clip c(rate, 0.02);
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        const double t = c.time(i);
        c.s[i] = static_cast<float>(std::exp(-t / 0.003) * std::sin(kTwoPi * 2000.0 * t));
    }
    return c.finish(0.45f, 0.002);
}

// One bell-like note: a quick attack, a slow decay, an octave and a twelfth for shine that
// fade sooner than the note.
void addNote(Clip& c, double start, double frequency) {
    for (std::size_t i = c.at(start); i < c.s.size(); ++i) {
        const double t = c.time(i) - start;
        const double a = kTwoPi * frequency * t;
        const double tone = std::sin(a) * strike(t, 0.005, 0.15) + 0.3 * std::sin(2.0 * a) * strike(t, 0.004, 0.09) +
                            0.08 * std::sin(3.0 * a) * strike(t, 0.003, 0.05);
        c.s[i] += static_cast<float>(tone);
    }
}

std::vector<float> synthCheckpoint(int rate) {
    Clip c(rate, 0.7);
    addNote(c, 0.0, 659.25);
    addNote(c, 0.12, 880.0);
    return c.finish(0.42f, 0.01);
}

// Something soft and heavy met: a low knock whose pitch sags, a muffled burst of noise.
std::vector<float> synthThud(int rate) {
    Clip c(rate, 0.4);
    addDrop(c, 0.0, 130.0, 55.0, 0.04, 0.08, 1.0);
    dsp::Noise noise(7);
    dsp::Svf muffle, wood;
    muffle.tune(static_cast<float>(rate), 600.0f, 0.7f);
    // Small speakers play little of the low knock: the body of the thud is what they carry.
    wood.tune(static_cast<float>(rate), 250.0f, 1.5f);
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        const double t = c.time(i);
        const float n = noise.next();
        c.s[i] += static_cast<float>(0.7 * strike(t, 0.001, 0.012)) * muffle.low(n) +
                  static_cast<float>(2.0 * strike(t, 0.002, 0.035)) * wood.band(n);
    }
    return c.finish(0.6f, 0.02);
}

// Steel on steel, twice: the pin drops into the hitch and the bar settles. The partials of a
// struck bar are not harmonic, which is what makes it sound like metal; heavy steel stops
// ringing soon.
std::vector<float> synthHitch(int rate) {
    Clip c(rate, 0.6);
    constexpr double kModes[4] = {1.0, 2.76, 5.40, 8.93};
    constexpr double kLevels[4] = {1.0, 0.6, 0.4, 0.25};
    constexpr double kDecays[4] = {0.13, 0.08, 0.05, 0.03};
    const auto hit = [&](double start, double pitch, double amplitude) {
        for (std::size_t i = c.at(start); i < c.s.size(); ++i) {
            const double t = c.time(i) - start;
            double v = 0.0;
            for (int m = 0; m < 4; ++m)
                v += kLevels[m] * std::sin(kTwoPi * pitch * kModes[m] * t) * strike(t, 0.001, kDecays[m]);
            c.s[i] += static_cast<float>(amplitude * v);
        }
    };
    hit(0.0, 410.0, 1.0);
    hit(0.075, 437.0, 0.6);
    addDrop(c, 0.0, 140.0, 95.0, 0.03, 0.06, 0.8);
    dsp::Noise noise(11);
    dsp::Svf grind;
    grind.tune(static_cast<float>(rate), 2200.0f, 1.2f);
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        const double t = c.time(i);
        c.s[i] += static_cast<float>(1.2 * (strike(t, 0.0008, 0.008) + 0.6 * strike(t - 0.075, 0.0008, 0.008))) *
                  grind.band(noise.next());
    }
    return c.finish(0.5f, 0.03);
}

// A rush of water that darkens as it falls back, broken into spatters, a low whump of the body
// going in, and drops and bubbles after.
std::vector<float> synthSplash(int rate) {
    Clip c(rate, 1.3);
    const auto frate = static_cast<float>(rate);
    dsp::Noise noise(23);
    dsp::Svf rush, darker, spatter;
    spatter.tune(frate, 40.0f, 0.7f);
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        const double t = c.time(i);
        if (i % 32 == 0) {
            const auto cutoff = static_cast<float>(500.0 + 2600.0 * std::exp(-t / 0.2));
            rush.tune(frate, cutoff, 0.7f);
            darker.tune(frate, cutoff * 1.5f, 0.7f);
        }
        const float lumps = std::clamp(0.7f + 6.0f * spatter.low(noise.next()), 0.3f, 1.3f);
        const double envelope = strike(t, 0.012, 0.28) + 0.2 * strike(t, 0.03, 0.5);
        c.s[i] = static_cast<float>(envelope) * lumps * darker.low(rush.low(noise.next()));
    }
    addDrop(c, 0.0, 80.0, 40.0, 0.08, 0.12, 0.12);
    // A bubble rings at a pitch that rises as it closes.
    for (int k = 0; k < 40; ++k) {
        const double u = 0.5 + 0.5 * static_cast<double>(noise.next());
        const double v = 0.5 + 0.5 * static_cast<double>(noise.next());
        const double start = 0.05 + 0.95 * u * u;
        const double pitch = 500.0 + 1100.0 * v;
        const double amplitude = 0.12 * (1.1 - start) * (0.5 + 0.5 * v);
        double phase = 0.0;
        for (std::size_t i = c.at(start); i < c.at(start + 0.06); ++i) {
            const double t = c.time(i) - start;
            phase += kTwoPi * pitch * (1.0 + 0.6 * std::min(t / 0.02, 1.0)) / rate;
            c.s[i] += static_cast<float>(amplitude * strike(t, 0.001, 0.012) * std::sin(phase));
        }
    }
    return c.finish(0.6f, 0.03);
}

}  // namespace

void ClipBank::synthesise() const {
    std::call_once(m_synthesised, [this] {
        m_clips[static_cast<std::size_t>(ClipId::Click)] = synthClick(m_sampleRate);
        m_clips[static_cast<std::size_t>(ClipId::Checkpoint)] = synthCheckpoint(m_sampleRate);
        m_clips[static_cast<std::size_t>(ClipId::Thud)] = synthThud(m_sampleRate);
        m_clips[static_cast<std::size_t>(ClipId::Hitch)] = synthHitch(m_sampleRate);
        m_clips[static_cast<std::size_t>(ClipId::Splash)] = synthSplash(m_sampleRate);
    });
}

ClipId ClipBank::resolve(std::string_view name) {
    if (name == "checkpoint") return ClipId::Checkpoint;
    if (name == "thud") return ClipId::Thud;
    if (name == "hitch") return ClipId::Hitch;
    if (name == "splash") return ClipId::Splash;
    return ClipId::Click;
}

std::span<const float> ClipBank::samples(ClipId clip) const {
    synthesise();
    return m_clips[static_cast<std::size_t>(clip)];
}

}  // namespace furrow
