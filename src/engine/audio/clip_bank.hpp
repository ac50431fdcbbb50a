#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace furrow {

enum class ClipId : std::uint8_t { Click, Checkpoint, Engine };

// The game's sounds, synthesised once at the mixer's rate: no sound files to ship or load.
class ClipBank {
public:
    explicit ClipBank(int sampleRate);

    // "click", "checkpoint" or "engine"; any other name sounds as the click.
    [[nodiscard]] static ClipId resolve(std::string_view name);
    [[nodiscard]] std::span<const float> samples(ClipId clip) const;
    [[nodiscard]] int sampleRate() const { return m_sampleRate; }

private:
    int m_sampleRate;
    std::vector<float> m_click;
    std::vector<float> m_checkpoint;
    // A seamless loop: whole cycles of every partial fit its length.
    std::vector<float> m_engine;
};

}  // namespace furrow
