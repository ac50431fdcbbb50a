#pragma once

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

// Each frame: the master volume reaches the mixer and the sounds the game asked for are played.
class AudioBridge final : public EngineSystem {
public:
    explicit AudioBridge(AudioSystem& audio) : m_audio(audio) {}

    void endFrame(Engine& engine) override {
        m_audio.setMasterVolume(engine.masterVolume());
        World& world = engine.world();
        for (const ObjectId id : world.objects())
            if (Components* c = world.components(id); c && c->audioSource && !c->audioSource->pendingOneShots.empty())
                m_audio.drain(*c);
    }

private:
    AudioSystem& m_audio;
};

}  // namespace furrow
