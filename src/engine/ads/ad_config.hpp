#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/simulated_ad_network.hpp"

namespace furrow {

// What assets/ads.json holds: the ad manager's identifiers and test switch, and the simulated
// network's settings.
struct AdConfig {
    bool isTest = true;
    std::string mainAppId;
    std::string mainBannerId;
    std::string mainAdaptiveBannerId;
    std::string mainInterstitialId;
    std::string videoAdsId;
    // The game's network caps full-screen adverts at one a minute unless the file says otherwise.
    AdNetworkSettings network{.frequencyCap = 60.0};
};

struct AdConfigLoad {
    std::optional<AdConfig> config;
    // "FILE: field NAME: what is wrong" when config is empty.
    std::string error;
};

[[nodiscard]] AdConfigLoad parseAdConfig(std::string_view text, std::string_view fileName);
[[nodiscard]] AdConfigLoad loadAdConfig(const std::filesystem::path& file);

}  // namespace furrow
