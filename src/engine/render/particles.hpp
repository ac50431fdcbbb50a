#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/render/draw_list.hpp"
#include "engine/render/render_system.hpp"

namespace furrow {

// A fixed pool of short-lived particles: dust, smoke, mud and spray. Nothing is allocated after
// construction; when the pool is full a new particle is dropped. The live ones are kept packed at
// the front, so the renderer reads them as they lie.
class ParticlePool final : public ParticleSource {
public:
    static constexpr std::size_t kCapacity = 480;

    struct Spawn {
        Vec3 position;
        Vec3 velocity;
        float radius = 0.2f;
        Color color;           // alpha at its fullest
        float life = 1.0f;     // seconds
        float gravity = 0.0f;  // m/s² downwards; below 0 it rises, as warm smoke does
        float drag = 0.0f;     // share of its speed lost per second
        float growth = 0.0f;   // metres of radius gained per second
    };

    void emit(const Spawn& spawn);
    // Moves, grows and fades every particle by `seconds`; those past their life go.
    void step(float seconds);
    void clear() { m_count = 0; }

    [[nodiscard]] std::size_t size() const { return m_count; }
    [[nodiscard]] std::span<const ParticleSprite> particles() const override { return {m_sprites.data(), m_count}; }

private:
    struct Motion {
        Vec3 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float gravity = 0.0f;
        float drag = 0.0f;
        float growth = 0.0f;
        float alpha = 1.0f;
    };

    std::array<ParticleSprite, kCapacity> m_sprites{};
    std::array<Motion, kCapacity> m_motion{};
    std::size_t m_count = 0;
};

// A small, seeded source of randomness of its own, so that effects never draw on the game's.
class EffectRandom {
public:
    explicit EffectRandom(std::uint32_t seed = 0x9E3779B9u) : m_state(seed != 0 ? seed : 1) {}
    // Uniform in [lo, hi).
    float range(float lo, float hi);

private:
    std::uint32_t m_state;
};

}  // namespace furrow
