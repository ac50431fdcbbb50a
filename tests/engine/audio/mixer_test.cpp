#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace furrow {
namespace {

constexpr int kRate = 48000;

std::vector<float> render(Mixer& mixer, std::size_t samples) {
    std::vector<float> out(samples);
    mixer.render(out);
    return out;
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (const float v : s) p = std::max(p, std::abs(v));
    return p;
}

int zeroCrossings(const std::vector<float>& s, std::size_t from) {
    int n = 0;
    for (std::size_t i = from + 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

// The same sounds, started the same way, at a given master volume.
std::vector<float> scene(float gain) {
    Mixer mixer(kRate);
    mixer.setGain(gain);
    mixer.setEngine(0.5f, true);
    mixer.play(ClipId::Click);
    mixer.play(ClipId::Checkpoint, 0.8f);
    return render(mixer, kRate / 2);
}

TEST(Mixer, MasterVolumeScalesEverything) {
    const std::vector<float> full = scene(1.0f);
    ASSERT_GT(peak(full), 0.1f);
    // Muted: not a sample above zero, engine included.
    EXPECT_EQ(peak(scene(0.0f)), 0.0f);

    const std::vector<float> half = scene(0.5f);
    for (std::size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(half[i], 0.5f * full[i], 1e-6f) << "sample " << i;
}

TEST(Mixer, OverlappingOneShotsAdd) {
    const std::size_t n = kRate / 4;
    Mixer click(kRate);
    click.play(ClipId::Click);
    const std::vector<float> one = render(click, n);

    Mixer chime(kRate);
    chime.play(ClipId::Checkpoint);
    const std::vector<float> other = render(chime, n);

    Mixer both(kRate);
    both.play(ClipId::Click);
    both.play(ClipId::Checkpoint);
    both.play(ClipId::Click);
    EXPECT_EQ(both.voices(), 3u);
    const std::vector<float> sum = render(both, n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_NEAR(sum[i], 2.0f * one[i] + other[i], 1e-6f) << "sample " << i;
}

TEST(Mixer, OneShotAlsoOverlapsACopyStartedLater) {
    Mixer once(kRate);
    once.play(ClipId::Checkpoint);
    const std::vector<float> single = render(once, kRate);

    Mixer twice(kRate);
    twice.play(ClipId::Checkpoint);
    std::vector<float> mixed = render(twice, 1000);
    twice.play(ClipId::Checkpoint);
    const std::vector<float> rest = render(twice, kRate - 1000);
    mixed.insert(mixed.end(), rest.begin(), rest.end());
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        const float expected = single[i] + (i >= 1000 ? single[i - 1000] : 0.0f);
        ASSERT_NEAR(mixed[i], expected, 1e-6f) << "sample " << i;
    }
}

TEST(Mixer, FinishedVoicesGoAndLeaveSilence) {
    Mixer mixer(kRate);
    mixer.play(ClipId::Click);
    mixer.play(ClipId::Checkpoint);
    const std::size_t longest = mixer.clips().samples(ClipId::Checkpoint).size();
    EXPECT_GT(peak(render(mixer, longest)), 0.0f);
    EXPECT_EQ(mixer.voices(), 0u);
    EXPECT_EQ(peak(render(mixer, 512)), 0.0f);
}

TEST(Mixer, BurstOfPlaysIsCappedAndStaysInRange) {
    Mixer mixer(kRate);
    for (int i = 0; i < 100; ++i) mixer.play(ClipId::Click);
    EXPECT_EQ(mixer.voices(), Mixer::kMaxVoices);
    const std::vector<float> out = render(mixer, 2048);
    EXPECT_LE(peak(out), 1.0f);
    EXPECT_GT(peak(out), 0.9f);
}

TEST(Mixer, EngineHumFollowsSpeedAndRunning) {
    Mixer mixer(kRate);
    // Not running: nothing.
    EXPECT_EQ(peak(render(mixer, 4096)), 0.0f);

    // Half a second each, long enough for the pitch glide to settle; count over the second half.
    mixer.setEngine(0.0f, true);
    const std::vector<float> idle = render(mixer, kRate / 2);
    mixer.setEngine(1.0f, true);
    const std::vector<float> fast = render(mixer, kRate / 2);
    EXPECT_GT(peak(idle), 0.05f);
    const int idleCrossings = zeroCrossings(idle, kRate / 4);
    const int fastCrossings = zeroCrossings(fast, kRate / 4);
    EXPECT_GT(idleCrossings, 0);
    EXPECT_GT(fastCrossings, 3 * idleCrossings) << idleCrossings << " vs " << fastCrossings;

    // Switched off: it fades out rather than cutting, then is silent.
    mixer.setEngine(1.0f, false);
    const std::vector<float> fading = render(mixer, 64);
    EXPECT_GT(peak(fading), 0.0f);
    render(mixer, kRate);
    EXPECT_EQ(peak(render(mixer, 4096)), 0.0f);
}

TEST(ClipBank, ClipsStartAndEndQuietAndTheEngineLoopsWithoutASeam) {
    const ClipBank bank(kRate);
    for (const ClipId id : {ClipId::Click, ClipId::Checkpoint}) {
        const std::span<const float> s = bank.samples(id);
        ASSERT_GT(s.size(), 100u);
        EXPECT_LT(std::abs(s.front()), 1e-3f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
    }
    const std::span<const float> loop = bank.samples(ClipId::Engine);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
    EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep);

    EXPECT_EQ(ClipBank::resolve("checkpoint"), ClipId::Checkpoint);
    EXPECT_EQ(ClipBank::resolve("engine"), ClipId::Engine);
    EXPECT_EQ(ClipBank::resolve("Horn"), ClipId::Click);
    EXPECT_EQ(ClipBank::resolve(""), ClipId::Click);
}

}  // namespace
}  // namespace furrow
