/*
 * Plays sound through a Mixer into memory and judges the samples by peak, loudness, repeat period
 * and sample-by-sample comparison. A typical test builds its own Mixer, sets gain, drive or
 * one-shots, and then calls render; consecutive calls continue the same sound, so a change made
 * between two calls is heard in the later block. Tests of gliding values render and discard a
 * stretch before they measure. Two further tests check the limiter curve and the clip bank
 * directly, since the mixer tests lean on both.
 */
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/dsp.hpp"

namespace furrow {
namespace {

// Samples per second for every mixer here, so kRate / 4 is 12000 samples, a quarter of a second.
constexpr int kRate = 48000;

// Advances the mixer by exactly this many samples; the next call picks up where this one ended.
std::vector<float> render(Mixer& mixer, std::size_t samples) {
    std::vector<float> out(samples);
    mixer.render(out);
    return out;
}

// Skips NaN, because std::max keeps p when the comparison is false. Code that must rule out NaN
// therefore checks finiteAndNormal first. An empty buffer gives 0.
float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (const float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Sums in double so that thousands of tiny squares are not rounded away. The buffer must not be
// empty, or the division is 0 / 0.
float rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (const float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Zero passes, being a class of its own. Subnormals are refused because arithmetic on them can be
// very slow on common processors, and decaying sounds drift into them.
bool finiteAndNormal(const std::vector<float>& s) {
    return std::all_of(s.begin(), s.end(),
                       [](float v) { return std::isfinite(v) && std::fpclassify(v) != FP_SUBNORMAL; });
}

// The same sounds, started the same way, at a given master volume: every one-shot, the engine
// pulling hard and the tyres sliding.
std::vector<float> scene(float gain) {
    Mixer mixer(kRate);
    // Set before the first render: the tests compare from sample 0, so this gain must hold at once
    // instead of fading in from the default.
    mixer.setGain(gain);
    mixer.setDrive({.running = true, .throttle = 1.0f, .speed = 0.6f, .load = 0.8f, .slip = 0.5f});
    for (const ClipId clip : {ClipId::Click, ClipId::Checkpoint, ClipId::Thud, ClipId::Hitch, ClipId::Splash})
        mixer.play(clip, 0.8f);
    return render(mixer, kRate / 2);
}

TEST(Mixer, MasterVolumeScalesEverything) {
    const std::vector<float> full = scene(1.0f);
    // Without audible sound here, the comparisons below would hold for plain silence too.
    ASSERT_GT(peak(full), 0.1f);
    // Muted: not a sample above zero, engine included.
    EXPECT_EQ(peak(scene(0.0f)), 0.0f);

    const std::vector<float> half = scene(0.5f);
    // Where the mix reaches the limiter's knee, exact halving holds only if the volume is applied
    // after the bending, not before it.
    for (std::size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(half[i], 0.5f * full[i], 1e-6f) << "sample " << i;
}

// Quiet enough to stay below the limiter's knee, where the mix is a plain sum.
TEST(Mixer, OverlappingOneShotsAdd) {
    const std::size_t n = kRate / 4;
    Mixer click(kRate);
    click.play(ClipId::Click, 0.4f);
    const std::vector<float> one = render(click, n);

    Mixer chime(kRate);
    chime.play(ClipId::Checkpoint, 0.4f);
    const std::vector<float> other = render(chime, n);

    Mixer both(kRate);
    both.play(ClipId::Click, 0.4f);
    both.play(ClipId::Checkpoint, 0.4f);
    // The second click must take a voice of its own and not restart the first, hence three voices
    // and twice the click in the sum.
    both.play(ClipId::Click, 0.4f);
    EXPECT_EQ(both.voices(), 3u);
    const std::vector<float> sum = render(both, n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_NEAR(sum[i], 2.0f * one[i] + other[i], 1e-6f) << "sample " << i;
}

TEST(Mixer, OneShotAlsoOverlapsACopyStartedLater) {
    Mixer once(kRate);
    once.play(ClipId::Checkpoint, 0.6f);
    const std::vector<float> single = render(once, kRate);

    Mixer twice(kRate);
    twice.play(ClipId::Checkpoint, 0.6f);
    // Puts the second copy's start at sample 1000, inside the first copy's sound, and tests that a
    // voice keeps its place across render calls.
    std::vector<float> mixed = render(twice, 1000);
    twice.play(ClipId::Checkpoint, 0.6f);
    const std::vector<float> rest = render(twice, kRate - 1000);
    mixed.insert(mixed.end(), rest.begin(), rest.end());
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        // Sample 1500, for example, must be single[1500] + single[500].
        const float expected = single[i] + (i >= 1000 ? single[i - 1000] : 0.0f);
        ASSERT_NEAR(mixed[i], expected, 1e-6f) << "sample " << i;
    }
}

TEST(Mixer, FinishedVoicesGoAndLeaveSilence) {
    Mixer mixer(kRate);
    mixer.play(ClipId::Click);
    mixer.play(ClipId::Checkpoint);
    // Rendering exactly this many samples must also free the voice in that same block: the count
    // is checked before anything more is rendered.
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
    // The lower bound shows that the voices really pile up into the limiter; a mixer that dropped
    // the burst would pass the upper bound alone.
    EXPECT_GT(peak(out), 0.9f);
}

TEST(SoftLimit, PassesQuietSamplesAndBendsLoudOnesBelowFullScale) {
    // The output must lie in [low, high]. Equal bounds demand an exact value: 0.6 passes
    // unchanged, while 0.9 may be bent down as far as 0.8. NaN must become 0, since a NaN result
    // fails both comparisons.
    struct Case {
        float in;
        float low;
        float high;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.3f},    {-0.3f, -0.3f, -0.3f},       {0.6f, 0.6f, 0.6f},
        {0.9f, 0.8f, 0.9f}, {-0.9f, -0.9f, -0.8f}, {2.0f, 0.99f, 1.0f},         {100.0f, 0.999f, 1.0f},
        {inf, 1.0f, 1.0f},  {-inf, -1.0f, -1.0f},  {std::nanf(""), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float out = dsp::softLimit(c.in);
        EXPECT_GE(out, c.low) << c.in;
        EXPECT_LE(out, c.high) << c.in;
    }
    // Rising all the way, without a step at the knee.
    float last = dsp::softLimit(-4.0f);
    // Steps of 0.001 may raise the output by at most 0.0011: a slope of 1 plus some room for float
    // rounding. A jump at the knee would exceed that.
    for (float x = -4.0f; x <= 4.0f; x += 0.001f) {
        const float y = dsp::softLimit(x);
        ASSERT_GE(y, last) << x;
        ASSERT_LT(y - last, 0.0011f) << x;
        last = y;
    }
}

// The period of the loudest repeat in `s`, in seconds, looked for between `shortest` and
// `longest`: the first lag that matches the signal almost as well as the best one.
double period(const std::vector<float>& s, double shortest, double longest) {
    // Lags are counted in samples: 1/60 s to 1/20 s is about 800 to 2400.
    const auto lo = static_cast<std::size_t>(shortest * kRate), hi = static_cast<std::size_t>(longest * kRate);
    // Indexed by lag directly. Entries below lo stay 0 and so cannot beat a real, positive match.
    std::vector<double> match(hi + 1, 0.0);
    for (std::size_t lag = lo; lag <= hi; ++lag)
        for (std::size_t i = 0; i + lag < s.size(); ++i) match[lag] += static_cast<double>(s[i]) * s[i + lag];
    const double best = *std::max_element(match.begin(), match.end());
    // A signal that repeats every 1000 samples also matches at 2000, perhaps slightly better.
    // Taking the first local peak within 80% of the best finds the period and not a multiple. Both
    // end lags are left out because the test needs two neighbours.
    for (std::size_t lag = lo + 1; lag < hi; ++lag)
        if (match[lag] >= 0.8 * best && match[lag] >= match[lag - 1] && match[lag] >= match[lag + 1])
            return static_cast<double>(lag) / kRate;
    // Zero lies outside the searched range, so the callers' comparison fails when no repeat was
    // found.
    return 0.0;
}

TEST(Mixer, EngineFiresFasterWithRevsAndFadesInAndOut) {
    Mixer mixer(kRate);
    // Not running: nothing.
    EXPECT_EQ(peak(render(mixer, 4096)), 0.0f);

    // Long enough for the glides to settle; measured over the last part.
    mixer.setDrive({.running = true});
    const std::vector<float> starting = render(mixer, 64);
    const std::vector<float> idle = render(mixer, kRate);
    mixer.setDrive({.running = true, .throttle = 1.0f, .speed = 1.0f, .load = 1.0f});
    render(mixer, kRate);
    const std::vector<float> fast = render(mixer, kRate / 4);
    // It starts softly, not with a click.
    EXPECT_LT(peak(starting), 0.05f);
    EXPECT_GT(peak(idle), 0.05f);
    // Only the last quarter of the idle second counts; earlier samples still hold the fade-in and
    // the glide to idle speed.
    const std::vector<float> idleTail(idle.end() - kRate / 4, idle.end());
    EXPECT_NEAR(period(idleTail, 1.0 / 60, 1.0 / 20), 1.0 / EngineVoice::kIdleFiring, 0.003);
    EXPECT_NEAR(period(fast, 1.0 / 120, 1.0 / 40), 1.0 / EngineVoice::kFullFiring, 0.001);
    EXPECT_GT(rms(fast), 2.0f * rms(idleTail));

    // Switched off: it fades out rather than cutting, then is silent.
    mixer.setDrive({});
    const std::vector<float> fading = render(mixer, 64);
    EXPECT_GT(peak(fading), 0.0f);
    // Switching off must not jump above the running level; the margin of a fifth allows for where
    // in the cycle the 64 samples fall.
    EXPECT_LT(peak(fading), 1.2f * peak(fast));
    render(mixer, kRate * 2);
    EXPECT_EQ(peak(render(mixer, 4096)), 0.0f);
}

TEST(Mixer, TyresAddTheirScrubOverTheEngineWhileTheySlideOrBrake) {
    // Uses a fresh mixer per call so that no glide or tyre noise carries over, and drops the first
    // half second while the values settle.
    const auto loudness = [](const DriveSound& sound) {
        Mixer mixer(kRate);
        mixer.setDrive(sound);
        render(mixer, kRate / 2);
        return rms(render(mixer, kRate / 4));
    };
    struct Case {
        const char* what;
        DriveSound sound;
        float overRolling;  // at least this many times as loud as rolling at the same speed
    };
    const Case cases[] = {
        {"locked up from speed", {.running = true, .speed = 0.9f, .brake = 1.0f}, 1.6f},
        {"sliding in a sharp turn", {.running = true, .speed = 0.8f, .slip = 0.5f}, 1.6f},
        {"braking gently", {.running = true, .speed = 0.4f, .brake = 0.5f}, 1.15f},
        {"held on the brake, standing", {.running = true, .brake = 1.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        // The baseline keeps the case's speed but drops brake and slip, so the ratio measures the
        // tyres and not the engine's revs.
        const float rolling = loudness({.running = true, .speed = c.sound.speed});
        const float heard = loudness(c.sound);
        if (c.overRolling > 0.0f) {
            EXPECT_GT(heard, c.overRolling * rolling) << c.what;
        } else {
            // With no speed there is nothing to scrub: full brake at a standstill must sound the
            // same as idling.
            EXPECT_NEAR(heard, rolling, 1e-6f) << c.what;
        }
    }
}

TEST(Mixer, MutingFadesToSilenceWithoutAClickAndComesBack) {
    Mixer mixer(kRate);
    mixer.setDrive({.running = true, .throttle = 1.0f, .speed = 0.5f, .load = 1.0f});
    render(mixer, kRate / 2);
    const float loud = peak(render(mixer, kRate / 4));
    mixer.setGain(0.0f);
    // Renders exactly the length of the fade, so the block that follows must be exact zero and not
    // just quiet.
    const std::vector<float> fade = render(mixer, static_cast<std::size_t>(Mixer::kFadeDown * kRate));
    // The fade starts at once and takes its time.
    EXPECT_GT(peak(std::vector<float>(fade.begin(), fade.begin() + 2400)), 0.5f * loud);
    // The last 2400 samples are 50 ms; by then the level must be under a tenth of the loud one.
    EXPECT_LT(peak(std::vector<float>(fade.end() - 2400, fade.end())), 0.1f * loud);
    EXPECT_EQ(peak(render(mixer, 4096)), 0.0f);
    mixer.setGain(1.0f);
    render(mixer, static_cast<std::size_t>(Mixer::kFadeUp * kRate));
    EXPECT_GT(peak(render(mixer, kRate / 4)), 0.8f * loud);
}

TEST(Mixer, NothingItIsGivenMakesItBlowUp) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    Mixer mixer(kRate);
    mixer.setGain(nan);
    EXPECT_EQ(mixer.gain(), 0.0f);
    // The NaN above was taken as muted. Full volume is restored so that the odd drive values and
    // clip volumes below can be heard in the result.
    mixer.setGain(1.0f);
    mixer.setDrive({.running = true, .throttle = nan, .speed = inf, .load = -inf, .brake = nan, .slip = inf});
    mixer.play(ClipId::Splash, nan);
    mixer.play(ClipId::Thud, inf);
    for (int block = 0; block < 50; ++block) {
        const std::vector<float> out = render(mixer, 1024);
        // Must come before the peak check, which passes over NaN.
        ASSERT_TRUE(finiteAndNormal(out)) << "block " << block;
        ASSERT_LE(peak(out), 1.0f);
    }
    // Fading away and long after: no sample ever turns subnormal.
    mixer.setDrive({});
    // 400 blocks of 1024 samples are about 8.5 seconds, long enough for decaying filters and
    // glides to run far down.
    for (int block = 0; block < 400; ++block) ASSERT_TRUE(finiteAndNormal(render(mixer, 1024))) << "block " << block;
}

TEST(ClipBank, EveryClipStartsAndEndsOnSilenceAndEachNameHasItsClip) {
    const ClipBank bank(kRate);
    for (const ClipId id : {ClipId::Click, ClipId::Checkpoint, ClipId::Thud, ClipId::Hitch, ClipId::Splash}) {
        // The span only views samples held by the bank, so the bank has to outlive it.
        const std::span<const float> s = bank.samples(id);
        // Stops the test on an empty clip, where front() and back() would be undefined.
        ASSERT_GT(s.size(), 100u);
        EXPECT_LT(std::abs(s.front()), 1e-3f) << static_cast<int>(id);
        EXPECT_LT(std::abs(s.back()), 1e-3f) << static_cast<int>(id);
        float largest = 0.0f;
        for (const float v : s) largest = std::max(largest, std::abs(v));
        // Each leaves room for the others before the limiter bends them.
        EXPECT_GT(largest, 0.3f) << static_cast<int>(id);
        EXPECT_LE(largest, 0.6f) << static_cast<int>(id);
    }

    EXPECT_EQ(ClipBank::resolve("checkpoint"), ClipId::Checkpoint);
    EXPECT_EQ(ClipBank::resolve("thud"), ClipId::Thud);
    EXPECT_EQ(ClipBank::resolve("hitch"), ClipId::Hitch);
    EXPECT_EQ(ClipBank::resolve("splash"), ClipId::Splash);
    // An unknown or empty name falls back to Click and is not an error.
    EXPECT_EQ(ClipBank::resolve("Horn"), ClipId::Click);
    EXPECT_EQ(ClipBank::resolve(""), ClipId::Click);
}

}  // namespace
}  // namespace furrow
