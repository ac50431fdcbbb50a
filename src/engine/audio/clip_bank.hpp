#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace furrow {

enum class ClipId : std::uint8_t { Click, Checkpoint, Engine };

// The game's sounds, synthesised at the mixer's rate on first use: no sound files to ship or
// load, and nothing to compute for a run that never makes a sound. Synthesis may run on another
// thread; whoever needs the clips meanwhile waits for it.
class ClipBank {
public:
    explicit ClipBank(int sampleRate) : m_sampleRate(sampleRate) {}

    // "click", "checkpoint" or "engine"; any other name sounds as the click.
    [[nodiscard]] static ClipId resolve(std::string_view name);
    [[nodiscard]] std::span<const float> samples(ClipId clip) const;
    [[nodiscard]] int sampleRate() const { return m_sampleRate; }
    // Makes every clip now, once.
    void synthesise() const;

private:
    int m_sampleRate;
    mutable std::once_flag m_synthesised;
    mutable std::vector<float> m_click;
    mutable std::vector<float> m_checkpoint;
    // A seamless loop: whole cycles of every partial fit its length.
    mutable std::vector<float> m_engine;
};

}  // namespace furrow
