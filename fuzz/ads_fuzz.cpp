// The ads configuration: loaded with values in range, or refused with the file's name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ads/ad_config.hpp"
#include "fuzz_check.hpp"

using furrow::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The name given here comes back in a refusal, and the prefix test below spells out the same
    // one.
    const furrow::AdConfigLoad load = furrow::parseAdConfig(text, "ads.json");
    // Equality holds only when exactly one of the two is present: a configuration or an error
    // text.
    require(load.config.has_value() == load.error.empty(), "a configuration is both loaded and refused");
    if (!load.config) {
        require(load.error.starts_with("ads.json: "), "an error does not name the file");
        return 0;
    }
    const furrow::AdNetworkSettings& n = load.config->network;
    // A NaN fails here too, since its comparisons are false; zero passes for latency but not for
    // video length.
    require(n.latency >= 0.0 && n.latency <= 3600.0, "latency out of range");
    require(n.videoLength > 0.0 && n.videoLength <= 3600.0, "video length out of range");
    return 0;
}
