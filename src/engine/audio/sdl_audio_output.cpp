#include "engine/audio/sdl_audio_output.hpp"

#include <SDL.h>

namespace furrow {

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a callback in progress, so m_pull outlives its last call.
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::start(int sampleRate, Pull pull, std::string& error) {
    const bool opened = open(sampleRate, std::move(pull), error);
    if (!opened && m_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }
    // SDL frees its per-thread state (its error text among it) only on threads it made itself,
    // and the output is opened on a thread of the game's.
    SDL_TLSCleanup();
    return opened;
}

bool SdlAudioOutput::open(int sampleRate, Pull pull, std::string& error) {
    if (!m_subsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        m_subsystem = true;
    }
    m_pull = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* samples = reinterpret_cast<float*>(stream);
    static_cast<SdlAudioOutput*>(self)->m_pull(
        std::span<float>(samples, static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace furrow
