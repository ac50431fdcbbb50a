#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_network.hpp"
#include "platform/ad_sdk.hpp"

namespace furrow {

enum class AdKind : std::uint8_t { Interstitial, Video, Banner };
enum class BannerState : std::uint8_t { Hidden, Visible, Destroyed };

// Names under which the network records what the game asked of it.
namespace adevent {
inline constexpr std::string_view BannerLoad = "banner-load";
inline constexpr std::string_view BannerShow = "banner-show";
inline constexpr std::string_view BannerHide = "banner-hide";
inline constexpr std::string_view BannerDestroy = "banner-destroy";
inline constexpr std::string_view InterstitialLoad = "interstitial-load";
inline constexpr std::string_view InterstitialShow = "interstitial-show";
inline constexpr std::string_view InterstitialDestroy = "interstitial-destroy";
inline constexpr std::string_view VideoShow = "video-show";
}  // namespace adevent

struct AdNetworkSettings {
    // Seconds of real time from a load request to its answer.
    double latency = 0.5;
    bool fillInterstitial = true;
    bool fillVideo = true;
    bool fillBanner = true;
    // Seconds of real time a video plays before it finishes by itself.
    double videoLength = 5.0;
    // Seconds of real time after a full-screen advert is shown during which no interstitial or
    // video fills, so a player sees at most one in that time; 0, a network without a cap.
    double frequencyCap = 0.0;
    AdTestIds testIds{"test-app~0000000000", "test-unit/banner-0000000000", "test-unit/interstitial-0000000000"};
};

struct BannerInfo {
    BannerView view;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    BannerState state = BannerState::Visible;
    // Whether a creative arrived; a visible banner without one shows nothing.
    bool filled = false;
    bool test = false;
};

struct FullScreenAd {
    enum class Kind : std::uint8_t { Interstitial, Video };
    Kind kind = Kind::Interstitial;
    bool test = false;
    // Video only: real seconds left to play.
    double remaining = 0.0;
};

// The ad network the game talks to while no real one is reachable. Time is real time, handed
// in by advance() once a frame; every handler and callback runs from there, on the caller's
// thread, never from inside a call of the game.
class SimulatedAdNetwork final : public AdNetwork {
public:
    explicit SimulatedAdNetwork(AdNetworkSettings settings = {});

    void setLatency(double seconds) { m_settings.latency = seconds < 0.0 ? 0.0 : seconds; }
    [[nodiscard]] double latency() const { return m_settings.latency; }
    // Decided when a load answers, so a load under way when fill goes off fails.
    void setFill(AdKind kind, bool on);
    [[nodiscard]] bool fill(AdKind kind) const;
    void setFrequencyCap(double seconds) { m_settings.frequencyCap = seconds < 0.0 ? 0.0 : seconds; }
    [[nodiscard]] double frequencyCap() const { return m_settings.frequencyCap; }

    void advance(double realSeconds) override;
    [[nodiscard]] double now() const { return m_now; }

    // Everything recorded, in order; names from adevent.
    [[nodiscard]] const std::vector<std::string_view>& events() const { return m_events; }
    [[nodiscard]] int count(std::string_view event) const;

    [[nodiscard]] const BannerInfo* banner(BannerView view) const;
    [[nodiscard]] const std::vector<BannerInfo>& banners() const { return m_banners; }
    // The most recently created view at a position of a size, destroyed ones included.
    [[nodiscard]] const BannerInfo* newestBanner(AdPosition position, AdSizeKind size) const;

    [[nodiscard]] std::optional<FullScreenAd> fullScreenAd() const;
    [[nodiscard]] bool fullScreenAdUp() const override { return m_fullScreen.has_value(); }
    // The player's answers to a full-screen advert.
    void closeInterstitial();
    void clickInterstitial();
    void finishVideo(ShowResult result);

    [[nodiscard]] const std::vector<std::string>& bannerSdkInitializations() const { return m_bannerInits; }
    struct VideoInit {
        std::string gameId;
        bool testMode = false;
    };
    [[nodiscard]] const std::vector<VideoInit>& videoSdkInitializations() const { return m_videoInits; }
    [[nodiscard]] const std::string* interstitialUnitId(InterstitialAd ad) const;

    // BannerAdSdk
    void initialize(std::string_view appId) override;
    AdTestIds publishedTestIds() const override { return m_settings.testIds; }
    AdSize anchoredAdaptiveSize(int width) const override;
    BannerView createBanner(std::string_view unitId, AdSize size, AdPosition position) override;
    void loadBanner(BannerView view, const AdRequest& request) override;
    void showBanner(BannerView view) override;
    void hideBanner(BannerView view) override;
    void destroyBanner(BannerView view) override;
    InterstitialAd createInterstitial(std::string_view unitId) override;
    void onInterstitialLoaded(InterstitialAd ad, AdEventHandler handler) override;
    void onInterstitialFailedToLoad(InterstitialAd ad, AdFailedHandler handler) override;
    void onInterstitialOpening(InterstitialAd ad, AdEventHandler handler) override;
    void onInterstitialClosed(InterstitialAd ad, AdEventHandler handler) override;
    void onInterstitialLeavingApplication(InterstitialAd ad, AdEventHandler handler) override;
    void loadInterstitial(InterstitialAd ad, const AdRequest& request) override;
    bool isInterstitialLoaded(InterstitialAd ad) const override;
    void showInterstitial(InterstitialAd ad) override;
    void destroyInterstitial(InterstitialAd ad) override;

    // VideoAdSdk
    void initialize(std::string_view gameId, bool testMode) override;
    bool isReady() const override { return m_video == VideoState::Ready; }
    void show() override;
    void show(const ShowOptions& options) override;

private:
    enum class LoadState : std::uint8_t { None, Loading, Loaded, Failed, Shown };
    enum class VideoState : std::uint8_t { Idle, Loading, Ready, Showing };

    struct Handlers {
        std::vector<AdEventHandler> loaded;
        std::vector<AdFailedHandler> failed;
        std::vector<AdEventHandler> opening;
        std::vector<AdEventHandler> closed;
        std::vector<AdEventHandler> leaving;
    };
    struct Interstitial {
        std::string unitId;
        LoadState load = LoadState::None;
        double requestedAt = 0.0;
        double answerAt = 0.0;
        Handlers handlers;
    };
    struct BannerLoad {
        std::uint32_t id = 0;
        double answerAt = 0.0;
    };
    struct Showing {
        FullScreenAd ad;
        InterstitialAd interstitial;
        std::vector<AdEventHandler> closed;
        std::vector<AdEventHandler> leaving;
        std::function<void(ShowResult)> result;
    };

    void record(std::string_view event) { m_events.push_back(event); }
    [[nodiscard]] BannerInfo* liveBanner(BannerView view);
    [[nodiscard]] Interstitial* liveInterstitial(InterstitialAd ad);
    [[nodiscard]] bool isTestUnit(std::string_view unitId) const;
    void answerLoads();
    // A full-screen load under way at any moment of the cap's window answers no fill.
    [[nodiscard]] bool capped(double requestedAt, double answerAt) const;
    // A full-screen advert went up: the cap starts and the fills held until now are dropped.
    void startCap();
    void startVideoLoad();
    void showVideo(std::function<void(ShowResult)> result);
    // Takes whatever is on screen away: an interstitial says it closed, a video counts as skipped.
    void clearFullScreen();
    void raise(const std::vector<AdEventHandler>& handlers, InterstitialAd sender);

    AdNetworkSettings m_settings;
    double m_now = 0.0;
    std::vector<std::string_view> m_events;
    std::vector<BannerInfo> m_banners;
    std::vector<BannerLoad> m_bannerLoads;
    std::map<std::uint32_t, Interstitial> m_interstitials;
    std::uint32_t m_nextInterstitial = 1;
    VideoState m_video = VideoState::Idle;
    double m_videoRequestedAt = 0.0;
    double m_videoAnswerAt = 0.0;
    std::optional<double> m_lastFullScreenShow;
    bool m_videoTestMode = false;
    std::optional<Showing> m_fullScreen;
    std::string m_appId;
    std::vector<std::string> m_bannerInits;
    std::vector<VideoInit> m_videoInits;
    // Handlers wait here until the next advance().
    std::vector<std::function<void()>> m_pending;
};

}  // namespace furrow
