/*
 * Adds the sounding clips, then the engine and tyre voices, into one mono buffer, and finishes
 * each sample with the limiter and the master volume. play() and setGain() leave state that
 * render() works from. Volume comes after the limiter, so turning it down does not change how loud
 * passages are bent.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>

#include "engine/audio/dsp.hpp"

namespace furrow {

Mixer::Mixer(int sampleRate)
    : m_clips(sampleRate),
      m_engine(sampleRate),
      m_tyres(sampleRate),
      m_fadeDownStep(1.0f / (kFadeDown * static_cast<float>(sampleRate))),
      m_fadeUpStep(1.0f / (kFadeUp * static_cast<float>(sampleRate))) {
    m_voices.reserve(kMaxVoices);
}

void Mixer::setGain(float gain) {
    m_gain = dsp::unit(gain);
    if (!m_rendered) m_gainNow = m_gain;
}

void Mixer::play(ClipId clip, float volume) {
    // New voices go to the back, so the front is the oldest.
    if (m_voices.size() == kMaxVoices) m_voices.erase(m_voices.begin());
    m_voices.push_back({clip, 0, dsp::unit(volume)});
}

void Mixer::setDrive(const DriveSound& sound) {
    m_engine.set(engineTone(sound), sound.running);
    m_tyres.set(tyreTone(sound));
}

void Mixer::render(std::span<float> out) {
    m_rendered = true;
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : m_voices) {
        const std::span<const float> clip = m_clips.samples(v.clip);
        // Cannot wrap: voices at the end of their clip are erased below, before the next call.
        const std::size_t n = std::min(out.size(), clip.size() - v.position);
        for (std::size_t i = 0; i < n; ++i) out[i] += clip[v.position + i] * v.volume;
        v.position += n;
    }
    std::erase_if(m_voices, [this](const Voice& v) { return v.position >= m_clips.samples(v.clip).size(); });
    m_engine.render(out);
    m_tyres.render(out);
    for (float& s : out) {
        // max and min stop the fade exactly on the target, so the comparison ends it.
        if (m_gainNow != m_gain)
            m_gainNow = m_gain < m_gainNow ? std::max(m_gain, m_gainNow - m_fadeDownStep)
                                           : std::min(m_gain, m_gainNow + m_fadeUpStep);
        s = dsp::softLimit(s) * m_gainNow;
    }
}

}  // namespace furrow
