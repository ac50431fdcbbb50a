#pragma once

#include <cstdint>

#include "engine/audio/audio_output.hpp"

namespace furrow {

// The system's sound device through SDL; the driver can be chosen with SDL_AUDIODRIVER.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool start(int sampleRate, Pull pull, std::string& error) override;

private:
    bool open(int sampleRate, Pull pull, std::string& error);
    static void callback(void* self, std::uint8_t* stream, int bytes);

    Pull m_pull;
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
};

}  // namespace furrow
