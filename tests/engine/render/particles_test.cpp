#include <gtest/gtest.h>

#include <set>

#include "engine/render/particles.hpp"

namespace furrow {
namespace {

ParticlePool::Spawn puff(Vec3 at, float life = 1.0f) {
    ParticlePool::Spawn s;
    s.position = at;
    s.color = {1, 1, 1, 0.8f};
    s.life = life;
    return s;
}

// A drop thrown up falls back under gravity, slowed by its drag; a puff grows and rises.
TEST(ParticlePool, ParticlesMoveGrowAndFallAsTheirSpawnSays) {
    ParticlePool pool;
    ParticlePool::Spawn drop = puff({0, 1, 0}, 5.0f);
    drop.velocity = {2, 5, 0};
    drop.gravity = 10.0f;
    pool.emit(drop);
    ParticlePool::Spawn smoke = puff({0, 0, 0}, 5.0f);
    smoke.velocity = {0, 1, 0};
    smoke.gravity = -1.0f;
    smoke.drag = 0.5f;
    smoke.radius = 0.1f;
    smoke.growth = 0.4f;
    pool.emit(smoke);
    for (int i = 0; i < 60; ++i) pool.step(1.0f / 60.0f);
    ASSERT_EQ(pool.size(), 2u);
    const ParticleSprite& d = pool.particles()[0];
    // One second of flight: x = 2, y = 1 + 5 - 10 / 2 = 1, give or take the steps.
    EXPECT_NEAR(d.position.x, 2.0f, 0.01f);
    EXPECT_NEAR(d.position.y, 1.0f, 0.1f);
    const ParticleSprite& s = pool.particles()[1];
    EXPECT_GT(s.position.y, 1.0f);
    EXPECT_NEAR(s.radius, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(s.position.x, 0.0f);
}

// Invisible at birth, at its fullest early, gone at the end of its life; the rest stay packed
// at the front in whatever order, and a spawn with no life is refused.
TEST(ParticlePool, ParticlesFadeInAndOutAndGoAtTheEndOfTheirLife) {
    ParticlePool pool;
    pool.emit(puff({1, 0, 0}, 0.5f));
    pool.emit(puff({2, 0, 0}, 2.0f));
    pool.emit(puff({3, 0, 0}, 1.0f));
    pool.emit(puff({4, 0, 0}, 0.0f));
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_FLOAT_EQ(pool.particles()[0].color.a, 0.0f);
    pool.step(0.3f);
    EXPECT_GT(pool.particles()[1].color.a, 0.5f);
    EXPECT_LE(pool.particles()[1].color.a, 0.8f);
    pool.step(0.25f);
    ASSERT_EQ(pool.size(), 2u);
    std::set<float> left;
    for (const ParticleSprite& p : pool.particles()) left.insert(p.position.x);
    EXPECT_EQ(left, (std::set<float>{2, 3}));
    pool.step(0.45f);
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_FLOAT_EQ(pool.particles()[0].position.x, 2.0f);
    EXPECT_NEAR(pool.particles()[0].color.a, 0.8f * 0.25f, 1e-5f);  // half its life gone
    pool.step(1.0f);
    EXPECT_EQ(pool.size(), 0u);
}

// A full pool drops what comes next and keeps what it holds; a step of no time changes nothing.
TEST(ParticlePool, AFullPoolDropsNewParticles) {
    ParticlePool pool;
    for (std::size_t i = 0; i < ParticlePool::kCapacity + 10; ++i) pool.emit(puff({static_cast<float>(i), 0, 0}));
    ASSERT_EQ(pool.size(), ParticlePool::kCapacity);
    EXPECT_FLOAT_EQ(pool.particles().back().position.x, static_cast<float>(ParticlePool::kCapacity - 1));
    pool.step(0.0f);
    EXPECT_FLOAT_EQ(pool.particles()[0].color.a, 0.0f);
    pool.clear();
    EXPECT_TRUE(pool.particles().empty());
}

// The effects' own randomness: the same seed gives the same run, every draw within its range.
TEST(EffectRandom, SeededRunsRepeatAndStayInRange) {
    EffectRandom a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.range(-2.0f, 3.0f);
        EXPECT_EQ(x, b.range(-2.0f, 3.0f));
        EXPECT_GE(x, -2.0f);
        EXPECT_LT(x, 3.0f);
        differs = differs || x != c.range(-2.0f, 3.0f);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace furrow
