#pragma once

#include <optional>
#include <string_view>

#include "engine/ads/simulated_ad_network.hpp"
#include "platform/ad_sdk.hpp"

namespace furrow {

// The words scripts and dumps use: "top-left", "medium-rectangle", "visible", "interstitial".
[[nodiscard]] std::string_view adName(AdPosition position);
[[nodiscard]] std::string_view adName(AdSizeKind size);
[[nodiscard]] std::string_view adName(BannerState state);
[[nodiscard]] std::string_view adName(AdKind kind);
[[nodiscard]] std::optional<AdPosition> parseAdPosition(std::string_view word);
[[nodiscard]] std::optional<AdSizeKind> parseAdSizeKind(std::string_view word);
[[nodiscard]] std::optional<AdKind> parseAdKind(std::string_view word);
// Whether the word is one of the adevent names.
[[nodiscard]] bool isAdEventName(std::string_view word);

}  // namespace furrow
