#pragma once

#include <functional>
#include <span>
#include <string>

namespace furrow {

// Where mixed sound goes. A device calls `pull` from its own thread for each block it needs.
class AudioOutput {
public:
    using Pull = std::function<void(std::span<float> monoSamples)>;

    virtual ~AudioOutput() = default;
    // Opens the device and starts pulling; on failure returns false with the reason in `error`.
    [[nodiscard]] virtual bool start(int sampleRate, Pull pull, std::string& error) = 0;
};

}  // namespace furrow
