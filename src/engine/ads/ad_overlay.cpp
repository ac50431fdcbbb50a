/*
 * Draws the network's placeholder adverts as quads and turns presses into calls on the network.
 * build() draws the banners and then the full-screen advert over them; press() and back() ask the
 * network afresh which advert is up and close, click or skip it. Drawing and hit testing take
 * their rectangles from the same fullScreenAdLayout(), so both must be given the same screen size
 * for a button to respond where it is seen. Sizes are set in density-independent units and scaled
 * to pixels by adDensity().
 */
#include "engine/ads/ad_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace furrow {

namespace {

constexpr float kPhoneShortSideDp = 600.0f;
// An advert's buttons are a finger's width on a phone: 48 pixels of a screen 412 high.
constexpr float kFingerDp = 70.0f;
constexpr Color kBannerFace{0.97f, 0.96f, 0.92f, 1};
constexpr Color kBannerEdge{0.16f, 0.42f, 0.58f, 1};
constexpr Color kInk{0.12f, 0.14f, 0.18f, 1};
constexpr Color kMuted{0.38f, 0.42f, 0.48f, 1};
constexpr Color kBadge{1.0f, 0.8f, 0.1f, 1};
constexpr Color kBackdrop{0.08f, 0.1f, 0.14f, 1};
constexpr Color kAccent{0.16f, 0.62f, 0.86f, 1};
constexpr Color kWhite{1, 1, 1, 1};

const char* sizeLabel(AdSizeKind kind) {
    switch (kind) {
        case AdSizeKind::Standard:
            return "Banner 320 x 50";
        case AdSizeKind::MediumRectangle:
            return "Medium rectangle 300 x 250";
        case AdSizeKind::Smart:
            return "Smart banner";
        case AdSizeKind::AnchoredAdaptive:
            return "Adaptive banner";
    }
    return "Banner";
}

// A negative `by` grows the rectangle instead, which the close button's slack relies on.
ScreenRect inset(const ScreenRect& r, float by) { return {{r.min.x + by, r.min.y + by}, {r.max.x - by, r.max.y - by}}; }

ScreenRect centred(Vec2 centre, Vec2 size) {
    return {{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f}, {centre.x + size.x * 0.5f, centre.y + size.y * 0.5f}};
}

}  // namespace

// Pixels per density-independent unit. The short side is used, so turning the screen leaves sizes
// alone: 1920 by 1080 and 1080 by 1920 both give 1.8. A screen without a size gives 1, so that
// callers can divide by the result.
float adDensity(Vec2 screen) {
    const float shortSide = std::min(screen.x, screen.y);
    return shortSide > 0.0f ? shortSide / kPhoneShortSideDp : 1.0f;
}

// The result is in density-independent units, not pixels; bannerRect() does the scaling.
Vec2 bannerSizeDp(AdSize size, Vec2 screen) {
    const float density = adDensity(screen);
    const Vec2 dp{screen.x / density, screen.y / density};
    switch (size.kind) {
        case AdSizeKind::Standard:
            return {320, 50};
        case AdSizeKind::MediumRectangle:
            return {300, 250};
        // A 1920 by 1080 screen is 600 units high and gets a banner of 50; turned upright it is
        // about 1067 high and gets 90.
        case AdSizeKind::Smart: {
            // Full width; as tall as the screen is short or tall.
            const float h = dp.y <= 400.0f ? 32.0f : (dp.y <= 720.0f ? 50.0f : 90.0f);
            return {dp.x, h};
        }
        // On a 1920 by 1080 screen a width of 400 gives a height of 60, a width of 320 is raised
        // from 48 to 50, and full width is held at 90. The inner maximum keeps the upper bound
        // from falling below 50, since std::clamp needs its bounds in order.
        case AdSizeKind::AnchoredAdaptive: {
            const float w =
                size.width == kAdFullWidth || size.width <= 0 ? dp.x : std::min(static_cast<float>(size.width), dp.x);
            // Taller on wider screens, never more than a sixth of the screen's height.
            const float h =
                std::clamp(std::round(w * 0.15f), 50.0f, std::max(50.0f, std::min(90.0f, std::round(dp.y * 0.15f))));
            return {w, h};
        }
    }
    return {320, 50};
}

// Pixels run from the top left corner with y downwards, so cases that leave x or y at 0 sit
// against the left or top edge. A standard banner on a 1920 by 1080 screen is 576 by 90 pixels; at
// the bottom its corner is at 672, 990.
ScreenRect bannerRect(AdSize size, AdPosition position, Vec2 screen) {
    const float density = adDensity(screen);
    const Vec2 dp = bannerSizeDp(size, screen);
    // Capping at the screen's size keeps the offsets below from turning negative.
    const Vec2 px{std::min(std::round(dp.x * density), screen.x), std::min(std::round(dp.y * density), screen.y)};
    float x = 0.0f, y = 0.0f;
    switch (position) {
        case AdPosition::Top:
            x = std::round((screen.x - px.x) * 0.5f);
            break;
        case AdPosition::TopLeft:
            break;
        case AdPosition::TopRight:
            x = screen.x - px.x;
            break;
        case AdPosition::Bottom:
            x = std::round((screen.x - px.x) * 0.5f), y = screen.y - px.y;
            break;
        case AdPosition::BottomLeft:
            y = screen.y - px.y;
            break;
        case AdPosition::BottomRight:
            x = screen.x - px.x, y = screen.y - px.y;
            break;
    }
    return {{x, y}, {x + px.x, y + px.y}};
}

// Sets just the rectangles the given kind uses: creative and close for an interstitial; creative,
// progress and skip for a video.
FullScreenAdLayout fullScreenAdLayout(FullScreenAd::Kind kind, Vec2 screen) {
    const float d = adDensity(screen);
    FullScreenAdLayout l;
    const float margin = 24.0f * d;
    if (kind == FullScreenAd::Kind::Interstitial) {
        // On a 1920 by 1080 screen the margin is 43.2 pixels and the creative gets its full 1008
        // by 540; a smaller screen shrinks it to stay inside the margins.
        const Vec2 size{std::min(screen.x - 2 * margin, 560.0f * d), std::min(screen.y - 2 * margin, 300.0f * d)};
        l.creative = centred({screen.x * 0.5f, screen.y * 0.5f}, size);
        const float button = kFingerDp * d;
        // The button belongs to the screen's top right corner, not to the creative's, at half the
        // usual margin.
        l.close = {{screen.x - margin * 0.5f - button, margin * 0.5f},
                   {screen.x - margin * 0.5f, margin * 0.5f + button}};
    } else {
        // A 16:9 picture as large as fits above the progress bar and the skip button under it.
        const float barSpace = (kFingerDp + 20.0f) * d;
        // The tighter of width and height decides. At 1920 by 1080 the height does: 1080 less 86.4
        // of margins and 162 for the bar leaves 831.6, so the picture is 1478.4 wide.
        const float w = std::min(screen.x - 2 * margin, (screen.y - 2 * margin - barSpace) * 16.0f / 9.0f);
        const Vec2 size{w, w * 9.0f / 16.0f};
        l.creative = centred({screen.x * 0.5f, (screen.y - barSpace) * 0.5f}, size);
        // In the same example the bar runs from 889.2 to 900 and the skip button starts at 910.8,
        // so the two do not touch.
        const float barY = l.creative.max.y + 8.0f * d;
        l.progress = {{l.creative.min.x, barY}, {l.creative.max.x, barY + 6.0f * d}};
        const Vec2 skip{150.0f * d, kFingerDp * d};
        l.skip = {{screen.x - margin - skip.x, screen.y - margin - skip.y}, {screen.x - margin, screen.y - margin}};
    }
    return l;
}

// Only decides what a press means and changes nothing. For an interstitial, a press on the
// backdrop does nothing; for a video, the skip button is the one thing that responds.
AdAction adActionAt(const FullScreenAd& ad, Vec2 point, Vec2 screen) {
    const FullScreenAdLayout l = fullScreenAdLayout(ad.kind, screen);
    if (ad.kind == FullScreenAd::Kind::Interstitial) {
        // A little slack round the close button: it is small and sits in a corner.
        const float slack = 8.0f * adDensity(screen);
        if (inset(l.close, -slack).contains(point)) return AdAction::Close;
        if (l.creative.contains(point)) return AdAction::Click;
        return AdAction::None;
    }
    return l.skip.contains(point) ? AdAction::Skip : AdAction::None;
}

// The texture handles are resolved by name once here and reused on each draw.
AdOverlay::AdOverlay(RenderAssets& assets, FontCache& fonts)
    : m_assets(assets),
      m_fonts(fonts),
      m_rounded(assets.textures.resolve("ui/rounded")),
      m_circle(assets.textures.resolve("ui/circle")) {}

void AdOverlay::appendOverlay(Engine& /*engine*/, Vec2 viewport, QuadList& out) { build(viewport, out); }

// Draws nothing until a network is set. Quads are appended back to front, so the full-screen
// advert has to come after the banners to cover them.
void AdOverlay::build(Vec2 screen, QuadList& out) {
    if (m_network == nullptr || screen.x <= 0.0f || screen.y <= 0.0f) return;
    for (const BannerInfo& b : m_network->banners())
        if (b.state == BannerState::Visible && b.filled) drawBanner(b, screen, out);
    const std::optional<FullScreenAd> ad = m_network->fullScreenAd();
    const bool video = ad && ad->kind == FullScreenAd::Kind::Video;
    // A video's length is what it had left when it was first seen.
    if (video && (m_videoLength <= 0.0 || ad->remaining > m_lastRemaining)) m_videoLength = ad->remaining;
    // Kept for the next call, where a rise in the time left is taken as a new video: 0.2 followed
    // by 15 sets the length to 15.
    m_lastRemaining = video ? ad->remaining : 0.0;
    // With no video up both values return to 0, so the next one sets its own length even when it
    // is shorter than the last.
    if (!video) m_videoLength = 0.0;
    if (!ad) return;
    if (video)
        drawVideo(*ad, screen, out);
    else
        drawInterstitial(*ad, screen, out);
}

// None is returned both when no advert is up and when the press hit nothing on one, so the result
// alone does not tell whether an advert covers the game.
AdAction AdOverlay::press(Vec2 point, Vec2 screen) {
    if (m_network == nullptr) return AdAction::None;
    const std::optional<FullScreenAd> ad = m_network->fullScreenAd();
    if (!ad) return AdAction::None;
    const AdAction action = adActionAt(*ad, point, screen);
    switch (action) {
        case AdAction::Close:
            m_network->closeInterstitial();
            break;
        case AdAction::Click:
            m_network->clickInterstitial();
            break;
        case AdAction::Skip:
            m_network->finishVideo(ShowResult::Skipped);
            break;
        case AdAction::None:
            break;
    }
    return action;
}

// Answers a back request without a position: an interstitial closes and a video counts as skipped.
// None means there was no advert to dismiss.
AdAction AdOverlay::back() {
    if (m_network == nullptr) return AdAction::None;
    const std::optional<FullScreenAd> ad = m_network->fullScreenAd();
    if (!ad) return AdAction::None;
    if (ad->kind == FullScreenAd::Kind::Interstitial) {
        m_network->closeInterstitial();
        return AdAction::Close;
    }
    m_network->finishVideo(ShowResult::Skipped);
    return AdAction::Skip;
}

// Draws a rounded rectangle as nine pieces of one texture, so that the corners keep their shape
// while the middle stretches. The radius is limited to half of each side, which keeps opposite
// corners from crossing.
void AdOverlay::plate(const ScreenRect& r, float radius, Color color, QuadList& out) const {
    const TextureEntry& e = m_assets.textures.get(m_rounded);
    const float rad = std::min({radius, r.size().x * 0.5f, r.size().y * 0.5f});
    const float bu = e.options.border > 0
                         ? static_cast<float>(e.options.border) / static_cast<float>(std::max(e.image.width, 1))
                         : 0.0f;
    // Without a border in the texture, or with a radius of half a pixel or less, a plain rectangle
    // is drawn.
    if (bu <= 0.0f || rad <= 0.5f) {
        out.push_back(rectQuad(r.min.x, r.min.y, r.max.x, r.max.y, color));
        return;
    }
    const float xs[4] = {r.min.x, r.min.x + rad, r.max.x - rad, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + rad, r.max.y - rad, r.max.y};
    // The border's share of the texture's width is used along both axes: a border of 12 in a width
    // of 48 gives cuts at 0, 0.25, 0.75 and 1.
    const float us[4] = {0, bu, 1 - bu, 1};
    // When the radius is half the height, the middle row has no height and its pieces are skipped.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                out.push_back(rectQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], color, m_rounded, {us[i], us[j]},
                                       {us[i + 1], us[j + 1]}));
}

// Lays the line out in a box that starts at the origin, then moves it to the real box. Text under
// 4 pixels, a box without width or a missing font draws nothing.
void AdOverlay::text(const ScreenRect& box, std::string_view line, float pixels, Color color, bool bold,
                     QuadList& out) {
    if (pixels < 4.0f || box.size().x <= 0.0f) return;
    const FontAtlas* font =
        m_fonts.atlas(bold ? "DejaVuSans-Bold" : "DejaVuSans", static_cast<int>(std::lround(pixels)));
    if (font == nullptr) return;
    // The atlas is asked for at a whole pixel size and the scale makes up the difference: 14.4
    // pixels drawn from an atlas of 14 is scaled by about 1.03.
    const float scale = pixels / static_cast<float>(font->pixelSize());
    const TextLayout layout = layoutText(*font, line, box.size(), scale);
    appendText(layout, color, Affine2::translation(box.min), out);
}

// The width factors, 3.4 for a test advert and 1.6 otherwise, are repeated in drawBanner() to
// place the text beside the badge; change them together.
void AdOverlay::badge(Vec2 topLeft, float height, bool test, QuadList& out) {
    const char* label = test ? "Test ad" : "Ad";
    const float w = height * (test ? 3.4f : 1.6f);
    const ScreenRect r{topLeft, {topLeft.x + w, topLeft.y + height}};
    plate(r, height * 0.3f, kBadge, out);
    text(r, label, height * 0.62f, kInk, true, out);
}

void AdOverlay::drawBanner(const BannerInfo& banner, Vec2 screen, QuadList& out) {
    const ScreenRect r = bannerRect(banner.size, banner.position, screen);
    const float d = adDensity(screen);
    const float edge = std::max(1.0f, std::round(2.0f * d));
    // The border is a full rectangle in the edge colour with the smaller face painted over it, so
    // this quad must come first.
    out.push_back(rectQuad(r.min.x, r.min.y, r.max.x, r.max.y, kBannerEdge));
    const ScreenRect face = inset(r, edge);
    out.push_back(rectQuad(face.min.x, face.min.y, face.max.x, face.max.y, kBannerFace));
    const float h = face.size().y;
    const float pad = 6.0f * d;
    // The tall format stacks badge, picture and two lines of text; the other kinds put the badge
    // and the text side by side.
    if (banner.size.kind == AdSizeKind::MediumRectangle) {
        badge({face.min.x + pad, face.min.y + pad}, 18.0f * d, banner.test, out);
        const ScreenRect picture{{face.min.x + pad, face.min.y + 32.0f * d},
                                 {face.max.x - pad, face.min.y + h * 0.62f}};
        plate(picture, 8.0f * d, kAccent, out);
        text(picture, "Your advert here", 22.0f * d, kWhite, true, out);
        text({{face.min.x, picture.max.y}, {face.max.x, picture.max.y + 30.0f * d}}, "Placeholder creative", 15.0f * d,
             kInk, true, out);
        text({{face.min.x, picture.max.y + 26.0f * d}, {face.max.x, face.max.y}}, sizeLabel(banner.size.kind),
             12.0f * d, kMuted, false, out);
        return;
    }
    const float badgeHeight = std::min(h - 2 * pad, 18.0f * d);
    badge({face.min.x + pad, face.min.y + (h - badgeHeight) * 0.5f}, badgeHeight, banner.test, out);
    // Starts the text one pad after the badge. At density 1 a test badge 18 high is 61.2 wide, so
    // the text begins 73.2 from the face's left edge.
    const float left = face.min.x + pad + badgeHeight * (banner.test ? 3.4f : 1.6f) + pad;
    const float mid = face.min.y + h * 0.56f;
    text({{left, face.min.y + h * 0.08f}, {face.max.x - pad, mid}}, "Advert placeholder",
         std::min(h * 0.34f, 16.0f * d), kInk, true, out);
    text({{left, mid - h * 0.04f}, {face.max.x - pad, face.max.y - h * 0.08f}}, sizeLabel(banner.size.kind),
         std::min(h * 0.24f, 11.0f * d), kMuted, false, out);
}

void AdOverlay::drawInterstitial(const FullScreenAd& ad, Vec2 screen, QuadList& out) {
    const FullScreenAdLayout l = fullScreenAdLayout(ad.kind, screen);
    const float d = adDensity(screen);
    // An opaque backdrop over the whole screen hides the game and the banners drawn before it.
    out.push_back(rectQuad(0, 0, screen.x, screen.y, kBackdrop));
    plate(l.creative, 14.0f * d, kBannerFace, out);
    const ScreenRect& c = l.creative;
    const float pad = 14.0f * d;
    badge({c.min.x + pad, c.min.y + pad}, 22.0f * d, ad.test, out);
    const float h = c.size().y;
    text({{c.min.x, c.min.y + h * 0.16f}, {c.max.x, c.min.y + h * 0.42f}}, "Interstitial advert", 34.0f * d, kInk, true,
         out);
    text({{c.min.x + pad, c.min.y + h * 0.42f}, {c.max.x - pad, c.min.y + h * 0.6f}},
         "A placeholder from the simulated ad network. Nothing is sold here.", 15.0f * d, kMuted, false, out);
    // The button has no action of its own: a press anywhere on the creative, this included, counts
    // as a click.
    const ScreenRect offer = centred({(c.min.x + c.max.x) * 0.5f, c.min.y + h * 0.78f}, {180.0f * d, 44.0f * d});
    plate(offer, 10.0f * d, kAccent, out);
    text(offer, "Learn more", 18.0f * d, kWhite, true, out);

    out.push_back(
        rectQuad(l.close.min.x, l.close.min.y, l.close.max.x, l.close.max.y, {0.95f, 0.95f, 0.95f, 1}, m_circle));
    text(l.close, "\xC3\x97", l.close.size().y * 0.8f, kInk, true, out);
}

// Relies on build() having set the video's length just before; the band and the progress bar are
// both placed from the share already played.
void AdOverlay::drawVideo(const FullScreenAd& ad, Vec2 screen, QuadList& out) {
    const FullScreenAdLayout l = fullScreenAdLayout(ad.kind, screen);
    const float d = adDensity(screen);
    out.push_back(rectQuad(0, 0, screen.x, screen.y, {0, 0, 0, 1}));
    const ScreenRect& c = l.creative;
    out.push_back(rectQuad(c.min.x, c.min.y, c.max.x, c.max.y, {0.12f, 0.2f, 0.3f, 1}));
    // A band sweeps across the picture as the video plays, so that it visibly moves.
    const double length = m_videoLength;
    // A length of 20 with 15 left gives 0.25; an unknown length gives 0.
    const float played = length > 0.0 ? std::clamp(static_cast<float>(1.0 - ad.remaining / length), 0.0f, 1.0f) : 0.0f;
    const float bandW = c.size().x * 0.18f;
    // The band crosses the picture three times per video and travels the width less its own, so it
    // stays inside. At 0.25 played it is three quarters of the way across.
    const float bandX = c.min.x + (c.size().x - bandW) * std::fmod(played * 3.0f, 1.0f);
    out.push_back(rectQuad(bandX, c.min.y, bandX + bandW, c.max.y, {0.2f, 0.34f, 0.48f, 1}));
    const float pad = 14.0f * d;
    badge({c.min.x + pad, c.min.y + pad}, 22.0f * d, ad.test, out);
    const float h = c.size().y;
    text({{c.min.x, c.min.y + h * 0.3f}, {c.max.x, c.min.y + h * 0.55f}}, "Video advert", 40.0f * d, kWhite, true, out);
    // Rounded up, so 4.2 seconds left shows as 5 and 0 appears only once no time is left.
    const int seconds = static_cast<int>(std::ceil(std::max(ad.remaining, 0.0)));
    text({{c.min.x, c.min.y + h * 0.55f}, {c.max.x, c.min.y + h * 0.72f}}, "Ends in " + std::to_string(seconds) + " s",
         22.0f * d, {0.85f, 0.9f, 0.95f, 1}, false, out);

    const ScreenRect& p = l.progress;
    out.push_back(rectQuad(p.min.x, p.min.y, p.max.x, p.max.y, {1, 1, 1, 0.25f}));
    // Painted over the faint full-length track, growing from the left: a quarter played fills a
    // quarter of it.
    out.push_back(rectQuad(p.min.x, p.min.y, p.min.x + p.size().x * played, p.max.y, kBadge));

    plate(l.skip, 10.0f * d, {1, 1, 1, 0.92f}, out);
    text(l.skip, "Skip video", 17.0f * d, kInk, true, out);
}

}  // namespace furrow
