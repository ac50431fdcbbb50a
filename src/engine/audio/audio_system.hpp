#pragma once

#include <cstdint>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "engine/audio/audio_output.hpp"
#include "engine/audio/mixer.hpp"
#include "platform/assets.hpp"
#include "platform/components.hpp"

namespace furrow {

// The game's sound: synthesised clips, the driven vehicle's engine and tyres and the master
// volume, mixed for one output. Without a device it runs silent but still counts every play, so
// headless runs and tests can see what would have sounded; the clips are synthesised only once
// something is to be heard (a device opens or a test mixes).
//
// The output is opened on a thread of its own where there are threads: a driver that finds no
// sound card can take a tenth of a second to give up and shut down, and the first frame does
// not wait for that. Until the device is open the game runs silent.
class AudioSystem {
public:
    static constexpr int kSampleRate = 48000;

    // Silent.
    explicit AudioSystem(std::ostream& diagnostics = std::cerr);
    // Any output, or silent with one line on `diagnostics` if it cannot be opened; a null one is
    // silent. `diagnostics` outlives the system.
    explicit AudioSystem(std::unique_ptr<AudioOutput> output, std::ostream& diagnostics = std::cerr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Waits for the output to have opened or failed.
    [[nodiscard]] bool hasDevice();

    void setMasterVolume(float volume);
    [[nodiscard]] float masterVolume() const;

    // One copy of the clip at `volume` (0..1); names the synthesiser lacks sound as "click".
    void play(const AudioClip& clip, float volume = 1.0f);
    // Plays and clears the object's queued one-shots at its source's volume.
    void drain(Components& components);
    // Every frame, what the driven vehicle is doing.
    void setDrive(const DriveSound& sound);

    // Plays so far, by the name they were asked under.
    [[nodiscard]] std::uint32_t plays(std::string_view clip) const;
    [[nodiscard]] std::uint32_t totalPlays() const { return m_totalPlays; }

    // What the device plays next. Tests call it on a silent system; a device calls it itself.
    void mix(std::span<float> out);

private:
    struct Opened {
        std::unique_ptr<AudioOutput> output;  // null when it could not be opened
        std::string error;
    };

    // The output started, or the reason it could not be; `output` is left to the caller then.
    Opened start(std::unique_ptr<AudioOutput>& output);
    void open(std::unique_ptr<AudioOutput> output);
    // Takes the opener's result once it is there (waiting for it if `wait`): the open device,
    // or the line saying the game runs silent.
    void settle(bool wait);

    mutable std::mutex m_mutex;  // the mixer is shared with the device's thread
    Mixer m_mixer{kSampleRate};
    std::map<std::string, std::uint32_t, std::less<>> m_plays;
    std::uint32_t m_totalPlays = 0;
    std::ostream* m_diagnostics;
    std::future<Opened> m_opening;  // valid until settled
    std::thread m_opener;
    // Last member: destroyed first, so the device stops before the mixer goes.
    std::unique_ptr<AudioOutput> m_output;
};

}  // namespace furrow
