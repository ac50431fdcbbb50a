#pragma once

#include <functional>

#include "engine/render/render_assets.hpp"
#include "engine/ui/canvas_renderer.hpp"
#include "engine/ui/driving_controls_layout.hpp"
#include "engine/ui/font.hpp"

namespace furrow {

// Draws the driving controls of the steering mode in force, right after their canvas: arrow
// buttons, pedals, the centring button, the on-screen wheel and a tilt gauge.
class DriveControlsDrawer final : public CanvasExtras {
public:
    using LayoutSource = std::function<DrivingControlsLayout()>;

    DriveControlsDrawer(const RenderAssets& assets, FontCache& fonts, LayoutSource source);

    void afterCanvas(World& world, ObjectId canvas, Vec2 screen, QuadList& out) override;
    // The quads for one layout, whichever canvas it belongs to.
    void draw(const DrivingControlsLayout& layout, QuadList& out);

private:
    void button(const DriveControlView& b, QuadList& out);

    const RenderAssets& m_assets;
    FontCache& m_fonts;
    LayoutSource m_source;
    TextureId m_rounded;
    TextureId m_circle;
    TextureId m_arrow;
    TextureId m_pedal;
    TextureId m_wheel;
};

}  // namespace furrow
