#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace furrow {

// Handles are plain ids; 0 is never handed out. Any call with an empty or destroyed handle does
// nothing and answers "no".
struct BannerView {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend constexpr bool operator==(BannerView, BannerView) = default;
};

struct InterstitialAd {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend constexpr bool operator==(InterstitialAd, InterstitialAd) = default;
};

enum class AdSizeKind : std::uint8_t { Standard, MediumRectangle, Smart, AnchoredAdaptive };

// Width passed to the adaptive size to span the whole screen.
inline constexpr int kAdFullWidth = -1;

// A banner size as the SDK knows it. Smart and adaptive sizes are fitted by the SDK; their width
// and height here are what was asked for (0 where the SDK chooses).
struct AdSize {
    AdSizeKind kind = AdSizeKind::Standard;
    int width = 320;
    int height = 50;

    static constexpr AdSize standard() { return {AdSizeKind::Standard, 320, 50}; }
    static constexpr AdSize mediumRectangle() { return {AdSizeKind::MediumRectangle, 300, 250}; }
    static constexpr AdSize smart() { return {AdSizeKind::Smart, 0, 0}; }
    friend constexpr bool operator==(AdSize, AdSize) = default;
};

enum class AdPosition : std::uint8_t { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

// A plain request: no targeting, keywords or extras.
struct AdRequest {};

// The identifiers an SDK publishes for testing; they always serve test creatives.
struct AdTestIds {
    std::string appId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
};

struct AdEventArgs {};
struct AdFailedToLoadArgs {
    int code = 0;
    std::string message;
};

// Events may arrive on any thread in a real SDK; handlers must not touch shared state.
using AdEventHandler = std::function<void(InterstitialAd sender, const AdEventArgs& args)>;
using AdFailedHandler = std::function<void(InterstitialAd sender, const AdFailedToLoadArgs& args)>;

// Banner views and the interstitial.
class BannerAdSdk {
public:
    virtual ~BannerAdSdk() = default;

    virtual void initialize(std::string_view appId) = 0;
    [[nodiscard]] virtual AdTestIds publishedTestIds() const = 0;

    // The anchored adaptive size for the current orientation; kAdFullWidth spans the screen.
    [[nodiscard]] virtual AdSize anchoredAdaptiveSize(int width) const = 0;
    [[nodiscard]] virtual BannerView createBanner(std::string_view unitId, AdSize size, AdPosition position) = 0;
    virtual void loadBanner(BannerView view, const AdRequest& request) = 0;
    virtual void showBanner(BannerView view) = 0;
    virtual void hideBanner(BannerView view) = 0;
    virtual void destroyBanner(BannerView view) = 0;

    [[nodiscard]] virtual InterstitialAd createInterstitial(std::string_view unitId) = 0;
    virtual void onInterstitialLoaded(InterstitialAd ad, AdEventHandler handler) = 0;
    virtual void onInterstitialFailedToLoad(InterstitialAd ad, AdFailedHandler handler) = 0;
    virtual void onInterstitialOpening(InterstitialAd ad, AdEventHandler handler) = 0;
    virtual void onInterstitialClosed(InterstitialAd ad, AdEventHandler handler) = 0;
    virtual void onInterstitialLeavingApplication(InterstitialAd ad, AdEventHandler handler) = 0;
    virtual void loadInterstitial(InterstitialAd ad, const AdRequest& request) = 0;
    [[nodiscard]] virtual bool isInterstitialLoaded(InterstitialAd ad) const = 0;
    virtual void showInterstitial(InterstitialAd ad) = 0;
    virtual void destroyInterstitial(InterstitialAd ad) = 0;
};

enum class ShowResult : std::uint8_t { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

// The video advert SDK: it loads its one default video by itself once initialised.
class VideoAdSdk {
public:
    virtual ~VideoAdSdk() = default;

    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    [[nodiscard]] virtual bool isReady() const = 0;
    virtual void show() = 0;
    virtual void show(const ShowOptions& options) = 0;
};

}  // namespace furrow
