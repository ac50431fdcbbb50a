#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/clip_bank.hpp"

namespace furrow {

// Sums the sounding voices into mono samples. Not thread-safe: its owner locks around it.
class Mixer {
public:
    // Beyond this the oldest voice makes way, so a burst of plays cannot grow the work per sample.
    static constexpr std::size_t kMaxVoices = 32;

    explicit Mixer(int sampleRate);

    // The master volume, 0..1, applied to everything.
    void setGain(float gain);
    [[nodiscard]] float gain() const { return m_gain; }
    // Starts one more copy of the clip; copies already sounding go on.
    void play(ClipId clip, float volume = 1.0f);
    // The engine hum: its pitch rises with speed (0..1) and it fades in and out with `running`.
    void setEngine(float speed01, bool running);

    // Synthesises the clips now, if that has not happened yet; otherwise the first render does.
    // Safe beside the other calls, which do not touch the clips.
    void prepare() const { m_clips.synthesise(); }
    void render(std::span<float> out);

    [[nodiscard]] std::size_t voices() const { return m_voices.size(); }
    [[nodiscard]] const ClipBank& clips() const { return m_clips; }

private:
    struct Voice {
        ClipId clip;
        std::size_t position;
        float volume;
    };

    void addEngine(std::span<float> out);

    ClipBank m_clips;
    std::vector<Voice> m_voices;
    float m_gain = 1.0f;

    double m_enginePosition = 0.0;
    float m_engineRate;
    float m_engineRateTarget;
    float m_engineLevel = 0.0f;
    float m_engineLevelTarget = 0.0f;
    // Per-sample glide factors, so pitch and level changes never jump.
    float m_rateGlide;
    float m_levelGlide;
};

}  // namespace furrow
