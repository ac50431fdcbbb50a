#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/clip_bank.hpp"
#include "engine/audio/drive_voices.hpp"

namespace furrow {

// Sums the sounding voices into mono samples: the one-shot clips, the engine and the tyres,
// through a soft limiter, at the master volume. Not thread-safe: its owner locks around it.
class Mixer {
public:
    // Beyond this the oldest voice makes way, so a burst of plays cannot grow the work per sample.
    static constexpr std::size_t kMaxVoices = 32;
    // Seconds a change of the master volume takes to go all the way down or up: no click, and a
    // sound that starts as the game goes quiet is still heard beginning.
    static constexpr float kFadeDown = 0.4f;
    static constexpr float kFadeUp = 0.03f;

    explicit Mixer(int sampleRate);

    // The master volume, 0..1, applied to everything; before anything has sounded at once, then
    // as a short fade.
    void setGain(float gain);
    [[nodiscard]] float gain() const { return m_gain; }
    // Starts one more copy of the clip; copies already sounding go on.
    void play(ClipId clip, float volume = 1.0f);
    // The engine and the tyres follow the driven vehicle; they fade out when none runs.
    void setDrive(const DriveSound& sound);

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

    ClipBank m_clips;
    std::vector<Voice> m_voices;
    EngineVoice m_engine;
    TyreVoice m_tyres;
    float m_gain = 1.0f;
    float m_gainNow = 1.0f;
    float m_fadeDownStep;
    float m_fadeUpStep;
    bool m_rendered = false;
};

}  // namespace furrow
