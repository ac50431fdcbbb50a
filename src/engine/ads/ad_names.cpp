/*
 * Translates the advert enums to words and back through one table per enum, so a word that is
 * printed for a listed value parses back to that same value. Banner states have a table but are
 * only turned into words. Event names are a plain list that is tested for membership.
 */
#include "engine/ads/ad_names.hpp"

#include <array>
#include <utility>

namespace furrow {

namespace {

// The length is written out here and in the tables below. A row too many does not compile, but a
// length raised without a row leaves an entry with an empty word, which an empty input would then
// match.
constexpr std::array<std::pair<AdPosition, std::string_view>, 6> kPositions{{
    {AdPosition::Top, "top"},
    {AdPosition::TopLeft, "top-left"},
    {AdPosition::TopRight, "top-right"},
    {AdPosition::Bottom, "bottom"},
    {AdPosition::BottomLeft, "bottom-left"},
    {AdPosition::BottomRight, "bottom-right"},
}};

constexpr std::array<std::pair<AdSizeKind, std::string_view>, 4> kSizes{{
    {AdSizeKind::Standard, "standard"},
    {AdSizeKind::MediumRectangle, "medium-rectangle"},
    {AdSizeKind::Smart, "smart"},
    {AdSizeKind::AnchoredAdaptive, "adaptive"},
}};

constexpr std::array<std::pair<BannerState, std::string_view>, 3> kStates{{
    {BannerState::Hidden, "hidden"},
    {BannerState::Visible, "visible"},
    {BannerState::Destroyed, "destroyed"},
}};

constexpr std::array<std::pair<AdKind, std::string_view>, 3> kKinds{{
    {AdKind::Interstitial, "interstitial"},
    {AdKind::Video, "video"},
    {AdKind::Banner, "banner"},
}};

constexpr std::array<std::string_view, 8> kEvents{
    adevent::BannerLoad,       adevent::BannerShow,       adevent::BannerHide,          adevent::BannerDestroy,
    adevent::InterstitialLoad, adevent::InterstitialShow, adevent::InterstitialDestroy, adevent::VideoShow,
};

// A value without a row gives "?", which no table holds, so it does not parse back.
template <class T, std::size_t N>
std::string_view nameIn(const std::array<std::pair<T, std::string_view>, N>& table, T value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return "?";
}

// The match is exact, including case: "top-left" is found, "Top-Left" gives nullopt.
template <class T, std::size_t N>
std::optional<T> parseIn(const std::array<std::pair<T, std::string_view>, N>& table, std::string_view word) {
    for (const auto& [v, name] : table)
        if (name == word) return v;
    return std::nullopt;
}

}  // namespace

// The argument's enum type selects the table. The parsers need separate names because overloads
// cannot differ in return type alone.
std::string_view adName(AdPosition position) { return nameIn(kPositions, position); }
std::string_view adName(AdSizeKind size) { return nameIn(kSizes, size); }
std::string_view adName(BannerState state) { return nameIn(kStates, state); }
std::string_view adName(AdKind kind) { return nameIn(kKinds, kind); }
std::optional<AdPosition> parseAdPosition(std::string_view word) { return parseIn(kPositions, word); }
std::optional<AdSizeKind> parseAdSizeKind(std::string_view word) { return parseIn(kSizes, word); }
std::optional<AdKind> parseAdKind(std::string_view word) { return parseIn(kKinds, word); }

bool isAdEventName(std::string_view word) {
    for (std::string_view e : kEvents)
        if (e == word) return true;
    return false;
}

}  // namespace furrow
