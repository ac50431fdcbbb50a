#include "engine/audio/audio_system.hpp"

#include "engine/audio/sdl_audio_output.hpp"

namespace furrow {

AudioSystem::AudioSystem(Mode mode, std::ostream& diagnostics) {
    if (mode == Mode::Device) open(std::make_unique<SdlAudioOutput>(), diagnostics);
}

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output, std::ostream& diagnostics) {
    if (output) open(std::move(output), diagnostics);
}

AudioSystem::~AudioSystem() { m_output.reset(); }

void AudioSystem::open(std::unique_ptr<AudioOutput> output, std::ostream& diagnostics) {
    std::string error;
    if (output->start(kSampleRate, [this](std::span<float> out) { mix(out); }, error)) {
        m_output = std::move(output);
        return;
    }
    diagnostics << "audio: no sound device (" << (error.empty() ? "unknown error" : error) << "); running silent\n";
}

void AudioSystem::setMasterVolume(float volume) {
    const std::lock_guard lock(m_mutex);
    m_mixer.setGain(volume);
}

float AudioSystem::masterVolume() const {
    const std::lock_guard lock(m_mutex);
    return m_mixer.gain();
}

void AudioSystem::play(const AudioClip& clip, float volume) {
    const auto it = m_plays.find(clip.name);
    if (it == m_plays.end()) {
        m_plays.emplace(clip.name, 1);
    } else {
        ++it->second;
    }
    ++m_totalPlays;
    const std::lock_guard lock(m_mutex);
    m_mixer.play(ClipBank::resolve(clip.name), volume);
}

void AudioSystem::drain(Components& components) {
    if (!components.audioSource) return;
    AudioSourceData& source = *components.audioSource;
    for (const AudioClip& clip : source.pendingOneShots) {
        play(clip, source.volume);
        ++source.oneShotsPlayed;
    }
    source.pendingOneShots.clear();
}

void AudioSystem::setEngine(float speed01, bool running) {
    const std::lock_guard lock(m_mutex);
    m_mixer.setEngine(speed01, running);
}

std::uint32_t AudioSystem::plays(std::string_view clip) const {
    const auto it = m_plays.find(clip);
    return it == m_plays.end() ? 0 : it->second;
}

void AudioSystem::mix(std::span<float> out) {
    const std::lock_guard lock(m_mutex);
    m_mixer.render(out);
}

}  // namespace furrow
