/*
 * Carries the game's sound requests to the mixer and the mixed blocks to the output. The game's
 * calls and the device's `mix` meet only at the mixer, and `m_mutex` guards that alone. The play
 * counts, the opener's future and the output have no lock, so everything but `mix` and
 * `masterVolume` belongs on one thread. Volume, play and drive calls first pick up a finished
 * opening without waiting.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/core/threads.hpp"

namespace furrow {

AudioSystem::AudioSystem(std::ostream& diagnostics) : m_diagnostics(&diagnostics) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output, std::ostream& diagnostics) : m_diagnostics(&diagnostics) {
    if (output) open(std::move(output));
}

// The opener uses the mixer through `this`, so it must be finished before any member goes. Taking
// its result first puts an open device in `m_output`, which is then closed while mixer and mutex
// still exist.
AudioSystem::~AudioSystem() {
    settle(true);
    if (m_opener.joinable()) m_opener.join();
    m_output.reset();
}

AudioSystem::Opened AudioSystem::start(std::unique_ptr<AudioOutput>& output) {
    // Before the first block is asked for, and without the lock: the game goes on playing and
    // steering the engine meanwhile.
    m_mixer.prepare();
    std::string error;
    if (output->start(
            kSampleRate, [this](std::span<float> out) { mix(out); }, error))
        return {std::move(output), {}};
    // `output` is not moved here, so the caller decides when the failed device is destroyed.
    return {nullptr, error.empty() ? "unknown error" : error};
}

void AudioSystem::open(std::unique_ptr<AudioOutput> output) {
    std::promise<Opened> promise;
    m_opening = promise.get_future();
    if (!kHasThreads) {
        // The result stays in the future's shared state after the local promise is gone.
        promise.set_value(start(output));
        return;
    }
    m_opener = std::thread([this, output = std::move(output), promise = std::move(promise)]() mutable {
        promise.set_value(start(output));
        // Where there is no device, the driver's shutdown is the slow part; the game does not wait.
        output.reset();
    });
}

void AudioSystem::settle(bool wait) {
    if (!m_opening.valid()) return;
    if (!wait && m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // `get` leaves the future invalid, so later calls return at the top and the silent line is
    // written at most once.
    Opened opened = m_opening.get();
    if (opened.output) {
        m_output = std::move(opened.output);
        return;
    }
    *m_diagnostics << "audio: no sound device (" << opened.error << "); running silent\n";
}

bool AudioSystem::hasDevice() {
    settle(true);
    return m_output != nullptr;
}

void AudioSystem::setMasterVolume(float volume) {
    settle(false);
    const std::lock_guard lock(m_mutex);
    m_mixer.setGain(volume);
}

float AudioSystem::masterVolume() const {
    const std::lock_guard lock(m_mutex);
    return m_mixer.gain();
}

void AudioSystem::play(const AudioClip& clip, float volume) {
    settle(false);
    const auto it = m_plays.find(clip.name);
    // Counted under the name asked for: an unknown "bump" sounds as the click but adds one to
    // "bump".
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

void AudioSystem::setDrive(const DriveSound& sound) {
    settle(false);
    const std::lock_guard lock(m_mutex);
    m_mixer.setDrive(sound);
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
