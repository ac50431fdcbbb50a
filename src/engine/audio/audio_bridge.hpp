#pragma once

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

// Each frame: the master volume reaches the mixer and the sounds the game asked for are played.
class AudioBridge final : public EngineSystem {
public:
    explicit AudioBridge(AudioSystem& audio) : m_audio(audio) {}

    // At once: a backend that stops calling frames while the player is away still goes quiet.
    void awayChanged(Engine& engine) override { m_audio.setMasterVolume(engine.audibleVolume()); }

    void endFrame(Engine& engine) override {
        m_audio.setMasterVolume(engine.audibleVolume());
        World& world = engine.world();
        // Sources are found again only when the scene's objects have changed.
        if (world.structureVersion() != m_version) {
            m_version = world.structureVersion();
            m_sources.clear();
            for (const ObjectId id : world.objects())
                if (const Components* c = world.components(id); c && c->audioSource) m_sources.push_back(id);
        }
        for (const ObjectId id : m_sources)
            if (Components* c = world.components(id); c && c->audioSource && !c->audioSource->pendingOneShots.empty())
                m_audio.drain(*c);
    }

private:
    AudioSystem& m_audio;
    std::vector<ObjectId> m_sources;
    std::uint64_t m_version = ~std::uint64_t{0};
};

}  // namespace furrow
