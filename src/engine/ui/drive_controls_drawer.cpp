/*
 * Turns a layout of the driving controls into textured screen-space quads, appended straight after
 * the canvas that the layout names. The layout source is asked again at each canvas, so nothing
 * about the controls is kept between frames. Drawing goes button by button, then adds the wheel or
 * the tilt gauge as the steering mode asks. Quads are appended back to front, each plate before
 * its icon. Texture ids are resolved once at construction, while the caption's font atlas is
 * looked up at each draw.
 */
#include "engine/ui/drive_controls_drawer.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

constexpr Color kPlate{0.05f, 0.05f, 0.06f, 0.4f};
constexpr Color kPlatePressed{0.98f, 0.72f, 0.16f, 0.8f};
constexpr Color kIcon{1, 1, 1, 0.92f};

// A quad of `size` centred on `centre`, turned clockwise on screen by `degrees`.
Quad2D turned(Vec2 centre, Vec2 size, float degrees, Color color, TextureId texture) {
    // With y pointing down, a positive angle turns clockwise: at 90 degrees the point hx to the
    // right of the centre lands hx below it.
    const float a = degrees * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float x, float y) { return Vec2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs}; };
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Quad2D q;
    q.corners = {at(-hx, -hy), at(hx, -hy), at(hx, hy), at(-hx, hy)};
    q.color = color;
    q.texture = texture;
    return q;
}

// The largest box of the given aspect (width / height) that fits in [min, max], centred.
std::pair<Vec2, Vec2> fit(Vec2 min, Vec2 max, float aspect, float margin) {
    const Vec2 size = max - min;
    // The margin is the share of each side left free in total. A 100 by 100 box at aspect 0.6 and
    // margin 0.2 gives w = h = 80, then a 48 by 80 result.
    const float w = size.x * (1.0f - margin), h = size.y * (1.0f - margin);
    const float fw = std::min(w, h * aspect), fh = fw / aspect;
    const Vec2 c = (min + max) * 0.5f;
    return {{c.x - fw * 0.5f, c.y - fh * 0.5f}, {c.x + fw * 0.5f, c.y + fh * 0.5f}};
}

// A rounded plate: corners of `radius` pixels kept round, the rest stretched.
void plate(Vec2 min, Vec2 max, float radius, Color color, TextureId texture, const TextureEntry& e, QuadList& out) {
    // Held to half the shorter side so that the cuts below never run backwards: a 40 by 20 box
    // with radius 15 gets r = 10.
    const float r = std::min({radius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    // The border as a share of the image's width. It serves for v as well as u, so the sprite is
    // taken to be square.
    const float bu = static_cast<float>(e.options.border) / static_cast<float>(std::max(e.image.width, 1));
    const float xs[4] = {min.x, min.x + r, max.x - r, max.x}, ys[4] = {min.y, min.y + r, max.y - r, max.y};
    const float us[4] = {0, bu, 1 - bu, 1};
    // Up to nine cells. Those with no area are skipped, such as the middle row when r is half the
    // height.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                out.push_back(rectQuad(xs[i], ys[j], xs[i + 1], ys[j + 1], color, texture, {us[i], us[j]},
                                       {us[i + 1], us[j + 1]}));
}

}  // namespace

// The assets and the font cache are held by reference and must outlive the drawer.
DriveControlsDrawer::DriveControlsDrawer(const RenderAssets& assets, FontCache& fonts, LayoutSource source)
    : m_assets(assets),
      m_fonts(fonts),
      m_source(std::move(source)),
      m_rounded(assets.textures.resolve("ui/rounded")),
      m_circle(assets.textures.resolve("ui/circle")),
      m_arrow(assets.textures.resolve("ui/arrow")),
      m_pedal(assets.textures.resolve("ui/pedal")),
      m_wheel(assets.textures.resolve("ui/wheel")) {}

void DriveControlsDrawer::afterCanvas(World& /*world*/, ObjectId canvas, Vec2 /*screen*/, QuadList& out) {
    // Calling an empty std::function would throw, so a drawer without a source draws nothing.
    if (!m_source) return;
    const DrivingControlsLayout layout = m_source();
    if (layout.visible && layout.canvas == canvas) draw(layout, out);
}

void DriveControlsDrawer::button(const DriveControlView& b, QuadList& out) {
    const Vec2 size = b.max - b.min;
    // The corner radius follows the shorter side: a 100 by 60 button gets 13.2 pixels.
    plate(b.min, b.max, std::min(size.x, size.y) * 0.22f, b.pressed ? kPlatePressed : kPlate, m_rounded,
          m_assets.textures.get(m_rounded), out);
    switch (b.control) {
        case DriveControl::Left:
        case DriveControl::Right: {
            const auto [lo, hi] = fit(b.min, b.max, 1.0f, 0.35f);
            const bool left = b.control == DriveControl::Left;
            // The arrow points right; the left one is the same sprite mirrored.
            out.push_back(
                rectQuad(lo.x, lo.y, hi.x, hi.y, kIcon, m_arrow, {left ? 1.0f : 0.0f, 0}, {left ? 0.0f : 1.0f, 1}));
            break;
        }
        case DriveControl::Accelerate:
        case DriveControl::Brake: {
            const auto [lo, hi] = fit(b.min, b.max, 96.0f / 160.0f, 0.2f);
            const Color tint = b.control == DriveControl::Accelerate ? Color{0.55f, 0.9f, 0.4f, 0.95f}
                                                                     : Color{0.95f, 0.4f, 0.32f, 0.95f};
            out.push_back(rectQuad(lo.x, lo.y, hi.x, hi.y, b.pressed ? Color{1, 1, 1, 1} : tint, m_pedal));
            break;
        }
        case DriveControl::SetCentre: {
            // Bounded by both sides so the word fits its plate: 200 by 60 gives min(18, 32) = 18
            // pixels.
            const float px = std::min(size.y * 0.3f, size.x * 0.16f);
            // Without a readable font the plate stays, with no caption.
            if (const FontAtlas* font = m_fonts.atlas("DejaVuSans-Bold", static_cast<int>(std::lround(px)))) {
                // The atlas comes in stepped sizes, so the glyphs are scaled back: 18 pixels is
                // served by the 19-pixel atlas at 18/19.
                const TextLayout text = layoutText(*font, "CENTRE", size, px / static_cast<float>(font->pixelSize()));
                appendText(text, kIcon, Affine2::translation(b.min), out);
            }
            break;
        }
    }
}

void DriveControlsDrawer::draw(const DrivingControlsLayout& layout, QuadList& out) {
    for (const DriveControlView& b : layout.buttons) button(b, out);
    if (layout.mode == SteeringInputMode::SteeringWheel && layout.hasWheel && layout.wheelRadius > 0.0f) {
        const float d = layout.wheelRadius * 2.0f;
        // The backing disc is 6% wider than the wheel and shows as a rim: radius 50 gives a disc
        // 106 across, 3 pixels beyond the wheel all round.
        out.push_back(rectQuad(layout.wheelCentre.x - d * 0.53f, layout.wheelCentre.y - d * 0.53f,
                               layout.wheelCentre.x + d * 0.53f, layout.wheelCentre.y + d * 0.53f,
                               layout.wheelHeld ? kPlatePressed : kPlate, m_circle));
        out.push_back(turned(layout.wheelCentre, {d, d}, layout.wheelAngle,
                             layout.wheelHeld ? Color{1, 1, 1, 1} : Color{0.9f, 0.9f, 0.9f, 0.95f}, m_wheel));
    }
    if (layout.mode == SteeringInputMode::GyroTilt) {
        // A bar across the middle of the gauge; the marker, as tall as the gauge, sits where the tilt steers.
        const Vec2 lo = layout.gaugeMin, hi = layout.gaugeMax;
        // h is half the gauge's height; it serves as the bar's full height and as the marker's
        // half width.
        const float h = (hi.y - lo.y) * 0.5f, y = (lo.y + hi.y) * 0.5f;
        const float cx = (lo.x + hi.x) * 0.5f, w = hi.x - lo.x;
        // The uvs keep to the middle of the sprite, away from its edges.
        out.push_back(rectQuad(lo.x, y - h * 0.5f, hi.x, y + h * 0.5f, kPlate, m_rounded, {0.3f, 0.3f}, {0.7f, 0.7f}));
        // Travel stops h short of each end so the marker stays inside: a 200 by 40 gauge has h =
        // 20 and travel 80, so a steer of 0.5 puts the marker 40 pixels right of the middle.
        const float mx = cx + std::clamp(layout.tiltSteer, -1.0f, 1.0f) * (w * 0.5f - h);
        out.push_back(rectQuad(mx - h, lo.y, mx + h, hi.y, {0.98f, 0.76f, 0.18f, 1}, m_circle));
    }
}

}  // namespace furrow
