/*
 * Ages and moves pooled particles held in two arrays that share an index, sprite and motion, so
 * whatever moves one entry must move both, and supplies random numbers for effects.
 */
#include "engine/render/particles.hpp"

#include <algorithm>

namespace furrow {

void ParticlePool::emit(const Spawn& spawn) {
    if (m_count == kCapacity || spawn.life <= 0.0f) return;
    m_sprites[m_count] = {spawn.position, spawn.radius, {spawn.color.r, spawn.color.g, spawn.color.b, 0.0f}};
    m_motion[m_count] = {spawn.velocity, 0.0f, spawn.life, spawn.gravity, spawn.drag, spawn.growth, spawn.color.a};
    ++m_count;
}

void ParticlePool::step(float seconds) {
    if (seconds <= 0.0f) return;
    // i stays put after a removal, so the particle moved into the gap still gets its own step.
    for (std::size_t i = 0; i < m_count;) {
        Motion& m = m_motion[i];
        m.age += seconds;
        if (m.age >= m.life) {
            // The last live particle fills the gap.
            --m_count;
            m_sprites[i] = m_sprites[m_count];
            m_motion[i] = m_motion[m_count];
            continue;
        }
        ParticleSprite& s = m_sprites[i];
        m.velocity.y -= m.gravity * seconds;
        m.velocity = m.velocity * std::max(0.0f, 1.0f - m.drag * seconds);
        s.position = s.position + m.velocity * seconds;
        s.radius += m.growth * seconds;
        // Quick to appear, slow to thin away.
        const float t = m.age / m.life;
        // The rise ends at an eighth of the life, where the squared fade already leaves 0.77 of
        // alpha.
        s.color.a = m.alpha * std::min(1.0f, t * 8.0f) * (1.0f - t) * (1.0f - t);
        ++i;
    }
}

float EffectRandom::range(float lo, float hi) {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The top 24 bits fit a float exactly, so the fraction stays below 1.
    return lo + (hi - lo) * static_cast<float>(m_state >> 8) * (1.0f / 16777216.0f);
}

}  // namespace furrow
