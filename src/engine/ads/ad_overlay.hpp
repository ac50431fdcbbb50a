#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ads/simulated_ad_network.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/rect_layout.hpp"

namespace furrow {

// Screen pixels per density-independent pixel of an advert: a small tablet's landscape height
// is about 600 of them, so creatives keep their share of the screen at every resolution.
[[nodiscard]] float adDensity(Vec2 screen);
// A banner's size on screen, in density-independent pixels; smart and adaptive sizes are fitted
// to the screen here, as the SDK would.
[[nodiscard]] Vec2 bannerSizeDp(AdSize size, Vec2 screen);
// Where a banner sits on the screen, in pixels.
[[nodiscard]] ScreenRect bannerRect(AdSize size, AdPosition position, Vec2 screen);

// The parts of a full-screen advert a player can press.
struct FullScreenAdLayout {
    ScreenRect creative;  // the advert itself; a press on an interstitial's opens its offer
    ScreenRect close;     // interstitial only
    ScreenRect skip;      // video only
    ScreenRect progress;  // video only: the bar that empties as it plays
};
[[nodiscard]] FullScreenAdLayout fullScreenAdLayout(FullScreenAd::Kind kind, Vec2 screen);

enum class AdAction : std::uint8_t { None, Close, Click, Skip };
// What a press at `point` does to the advert on screen.
[[nodiscard]] AdAction adActionAt(const FullScreenAd& ad, Vec2 point, Vec2 screen);

// Draws the simulated network's adverts as plainly marked placeholders over everything else:
// the visible, filled banners at their places, and the full-screen advert on top with its close
// or skip button. While a full-screen advert is up it answers the player's presses.
class AdOverlay final : public OverlaySource {
public:
    AdOverlay(RenderAssets& assets, FontCache& fonts);

    // The network of the session being drawn; none draws nothing.
    void setNetwork(SimulatedAdNetwork* network) { m_network = network; }

    void appendOverlay(Engine& engine, Vec2 viewport, QuadList& out) override;
    void build(Vec2 screen, QuadList& out);

    // A press while a full-screen advert is up: closes, skips or clicks it. None when nothing
    // full-screen is up or the press missed its buttons.
    AdAction press(Vec2 point, Vec2 screen);
    // The back key: closes an interstitial, skips a video.
    AdAction back();

private:
    void drawBanner(const BannerInfo& banner, Vec2 screen, QuadList& out);
    void drawInterstitial(const FullScreenAd& ad, Vec2 screen, QuadList& out);
    void drawVideo(const FullScreenAd& ad, Vec2 screen, QuadList& out);
    void plate(const ScreenRect& r, float radius, Color color, QuadList& out) const;
    void badge(Vec2 topLeft, float height, bool test, QuadList& out);
    void text(const ScreenRect& box, std::string_view text, float pixels, Color color, bool bold, QuadList& out);

    RenderAssets& m_assets;
    FontCache& m_fonts;
    SimulatedAdNetwork* m_network = nullptr;
    TextureId m_rounded;
    TextureId m_circle;
    double m_videoLength = 0.0;
    double m_lastRemaining = 0.0;
};

}  // namespace furrow
