/*
 * Checks the audio system from three sides. The first tests need no device: they play clips, pull
 * the mixed samples themselves and look at counts and levels. The next group hands the system a
 * GatedOutput, whose opening the test holds back, lets through or makes fail, to check what
 * happens before, during and after. The last group goes through SDL, steering it with an
 * environment variable. In all of them plays are counted whether or not a device is there, and a
 * device that fails to open costs one log line.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/sdl_audio_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <future>
#include <memory>
#include <sstream>
#include <vector>

namespace furrow {
namespace {

// Takes the device's part: the length of the buffer decides how many samples the system renders.
std::vector<float> mix(AudioSystem& audio, std::size_t samples) {
    std::vector<float> out(samples);
    audio.mix(out);
    return out;
}

// Counts newlines, so a message is counted once it has been ended with one.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(AudioSystem, DrainPlaysAndCountsAnObjectsOneShots) {
    AudioSystem audio;
    Components object;
    object.audioSource.emplace();
    object.audioSource->pendingOneShots = {{"checkpoint"}, {"checkpoint"}, {"Horn"}};

    audio.drain(object);
    EXPECT_TRUE(object.audioSource->pendingOneShots.empty());
    // The source and the system keep separate counts, and both must move by the same three plays.
    EXPECT_EQ(object.audioSource->oneShotsPlayed, 3u);
    EXPECT_EQ(audio.plays("checkpoint"), 2u);
    // This clip is unknown and sounds as the click, yet it is counted under the name that was
    // asked for.
    EXPECT_EQ(audio.plays("Horn"), 1u);
    EXPECT_EQ(audio.plays("click"), 0u);
    EXPECT_EQ(audio.totalPlays(), 3u);

    // Next frame: nothing queued, nothing more played.
    audio.drain(object);
    EXPECT_EQ(audio.totalPlays(), 3u);
    EXPECT_EQ(object.audioSource->oneShotsPlayed, 3u);

    // An object without a source is left alone.
    Components plain;
    audio.drain(plain);
    EXPECT_FALSE(plain.audioSource.has_value());
}

TEST(AudioSystem, UnknownClipSoundsAsTheClickAtTheSourcesVolume) {
    AudioSystem named;
    named.play({"click"}, 0.5f);
    const std::vector<float> expected = mix(named, 2048);
    // Without this check two silent buffers would compare equal below and prove nothing.
    ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 0.0f);

    AudioSystem unknown;
    Components object;
    object.audioSource.emplace();
    object.audioSource->volume = 0.5f;
    object.audioSource->pendingOneShots = {{"Horn"}};
    unknown.drain(object);
    // Compared sample by sample without tolerance: both systems are fresh and were given the same
    // clip at the same volume, so any difference is a real one.
    EXPECT_EQ(mix(unknown, 2048), expected);
}

TEST(AudioSystem, MasterVolumeReachesTheMix) {
    AudioSystem audio;
    audio.setMasterVolume(0.0f);
    audio.play({"checkpoint"});
    // The engine runs as well, so both the one-shots and the continuous sound have to obey the
    // master volume.
    audio.setDrive({.running = true, .throttle = 1.0f, .speed = 0.3f});
    const std::vector<float> muted = mix(audio, 4096);
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float s) { return s == 0.0f; }));
    // Out-of-range settings are held to 0..1.
    audio.setMasterVolume(3.0f);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    // NaN compares false with everything, so a plain clamp would let it through; it has to end up
    // as silence.
    audio.setMasterVolume(std::nanf(""));
    EXPECT_EQ(audio.masterVolume(), 0.0f);
}

// An output that opens when the test lets it, or fails with a reason; it keeps the pull it was
// given so the test can play the device's part.
class GatedOutput final : public AudioOutput {
public:
    // Held jointly by the test and the output, because the system owns the output and may destroy
    // it before the test has looked at the flags.
    struct Shared {
        std::promise<void> letOpen;
        // Made from the promise above, so it must be declared after it.
        std::shared_future<void> open = letOpen.get_future().share();
        std::string failure;  // empty: opens
        AudioOutput::Pull pull;
        // Atomic, so that these flags may be set on another thread than the one that checks them.
        std::atomic<bool> started{false};
        std::atomic<bool> closed{false};
    };
    explicit GatedOutput(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    // Tells the test that the system has let go of its output.
    ~GatedOutput() override { m_shared->closed = true; }

    bool start(int /*sampleRate*/, Pull pull, std::string& error) override {
        m_shared->started = true;
        // Blocks until the test sets the promise. A system whose constructor waited for its device
        // would hang the tests here. Failure is read after the wait, so it has to be set before
        // the promise.
        m_shared->open.wait();
        if (!m_shared->failure.empty()) {
            error = m_shared->failure;
            return false;
        }
        // Stored before start returns, so the test may use it once hasDevice has said yes.
        m_shared->pull = std::move(pull);
        return true;
    }

private:
    std::shared_ptr<Shared> m_shared;
};

TEST(AudioSystemOpening, TheGameGoesOnWhileTheDeviceOpensAndItPlaysOnceOpen) {
    auto shared = std::make_shared<GatedOutput::Shared>();
    std::ostringstream log;
    AudioSystem audio(std::make_unique<GatedOutput>(shared), log);
    // The device has not opened yet: plays are still counted and nothing is said.
    audio.play({"click"});
    audio.setDrive({.running = true, .throttle = 1.0f, .speed = 0.5f});
    audio.setMasterVolume(0.8f);
    EXPECT_EQ(audio.plays("click"), 1u);
    EXPECT_FALSE(shared->closed);

    shared->letOpen.set_value();
    // Asked straight after the gate opens, so hasDevice has to wait for start to finish instead of
    // reporting a device not yet there.
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_TRUE(shared->started);
    EXPECT_EQ(log.str(), "");
    // The device pulls the system's own mix: the chime asked for now is in it.
    audio.play({"checkpoint"});
    ASSERT_TRUE(shared->pull);
    std::vector<float> block(2048);
    shared->pull(block);
    // The newly asked-for chime must make the pulled block more than silence.
    EXPECT_GT(*std::max_element(block.begin(), block.end()), 0.0f);
}

TEST(AudioSystemOpening, AFailedOpenIsSaidOnceWhenTheGameLearnsOfIt) {
    auto shared = std::make_shared<GatedOutput::Shared>();
    shared->failure = "no card";
    std::ostringstream log;
    {
        AudioSystem audio(std::make_unique<GatedOutput>(shared), log);
        shared->letOpen.set_value();
        EXPECT_FALSE(audio.hasDevice());
        EXPECT_EQ(log.str(), "audio: no sound device (no card); running silent\n");
        audio.play({"click"});
        // Asked a second time on purpose: the answer stays the same and the line is not repeated.
        EXPECT_FALSE(audio.hasDevice());
    }
    EXPECT_TRUE(shared->closed);  // the failed output is let go
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
}

TEST(AudioSystemOpening, AnEndingSystemWaitsForItsDeviceAndClosesIt) {
    // Runs once with a device that opens and once with one that fails. Nobody calls hasDevice, so
    // the end of the inner block is where the system has to settle the opening.
    for (const std::string failure : {"", "no card"}) {
        auto shared = std::make_shared<GatedOutput::Shared>();
        shared->failure = failure;
        std::ostringstream log;
        {
            AudioSystem audio(std::make_unique<GatedOutput>(shared), log);
            audio.play({"click"});
            shared->letOpen.set_value();
        }
        EXPECT_TRUE(shared->closed) << failure;
        // Even a system that never asked still says once that it ran silent.
        EXPECT_EQ(lineCount(log.str()), failure.empty() ? 0 : 1) << log.str();
    }
}

class AudioDevice : public ::testing::Test {
protected:
    // The variable belongs to the whole process, so it is removed after each test here, also after
    // a failed one, to keep it from later tests.
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioDevice, SilentModeOpensNothingAndSaysNothing) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::ostringstream log;
    // Built without an output. The unusable driver name is the trap: an attempt to open SDL audio
    // would fail and leave a line in the log.
    AudioSystem audio(log);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(log.str(), "");
}

TEST_F(AudioDevice, MissingDeviceRunsSilentAndSaysSoOnce) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::ostringstream log;
    AudioSystem audio(std::make_unique<SdlAudioOutput>(), log);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    EXPECT_NE(log.str().find("silent"), std::string::npos) << log.str();

    Components object;
    object.audioSource.emplace();
    object.audioSource->pendingOneShots = {{"click"}};
    audio.drain(object);
    // With no device to hear it, the game's calls must still work, count their plays and add
    // nothing to the log.
    audio.setDrive({.running = true, .throttle = 1.0f, .speed = 1.0f});
    EXPECT_EQ(audio.plays("click"), 1u);
    EXPECT_EQ(lineCount(log.str()), 1);
}

TEST_F(AudioDevice, DummyDriverOpensADevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ostringstream log;
    {
        // SDL's dummy driver opens without sound hardware, so this runs on machines that have
        // none. The inner block closes the device before the second system opens it.
        AudioSystem audio(std::make_unique<SdlAudioOutput>(), log);
        EXPECT_TRUE(audio.hasDevice());
        audio.play({"checkpoint"});
        audio.setDrive({.running = true, .throttle = 1.0f, .speed = 0.5f});
        audio.setMasterVolume(0.5f);
        EXPECT_EQ(audio.plays("checkpoint"), 1u);
    }
    EXPECT_EQ(log.str(), "");
    // A second system after the first has closed opens again.
    AudioSystem again(std::make_unique<SdlAudioOutput>(), log);
    EXPECT_TRUE(again.hasDevice());
}

}  // namespace
}  // namespace furrow
