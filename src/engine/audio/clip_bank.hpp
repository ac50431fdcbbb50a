#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace furrow {

enum class ClipId : std::uint8_t { Click, Checkpoint, Thud, Hitch, Splash };

// The game's sounds, synthesised at the mixer's rate on first use: no sound files to ship or
// load, and nothing to compute for a run that never makes a sound. Synthesis may run on another
// thread; whoever needs the clips meanwhile waits for it. Every clip starts and ends on silence.
class ClipBank {
public:
    explicit ClipBank(int sampleRate) : m_sampleRate(sampleRate) {}

    // "click", "checkpoint", "thud", "hitch" or "splash"; any other name sounds as the click.
    [[nodiscard]] static ClipId resolve(std::string_view name);
    [[nodiscard]] std::span<const float> samples(ClipId clip) const;
    [[nodiscard]] int sampleRate() const { return m_sampleRate; }
    // Makes every clip now, once.
    void synthesise() const;

private:
    static constexpr std::size_t kClips = 5;

    int m_sampleRate;
    mutable std::once_flag m_synthesised;
    mutable std::vector<float> m_clips[kClips];
};

}  // namespace furrow
