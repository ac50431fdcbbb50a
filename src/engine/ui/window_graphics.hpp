#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_backend.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/canvas_renderer.hpp"
#include "engine/ui/drive_controls_drawer.hpp"
#include "engine/ui/font.hpp"

namespace furrow {

// Everything a windowed run draws with: the window and its GL backend, the named meshes and
// textures, the fonts and the canvases, joined in one render system. Scenes add their meshes
// (such as the terrain's height field) to assets() before they are first drawn.
class WindowGraphics {
public:
    // Null with a message for the player when no window can be opened.
    [[nodiscard]] static std::unique_ptr<WindowGraphics> open(const WindowConfig& config, std::string& error);

    // The render system takes its turn at the end of every frame of `engine`.
    void attach(Engine& engine) { engine.addSystem(*m_system); }
    // Draws the driving controls that `source` lays out, after their canvas.
    void showDrivingControls(DriveControlsDrawer::LayoutSource source);

    [[nodiscard]] Window& window() { return *m_window; }
    [[nodiscard]] RenderAssets& assets() { return m_assets; }
    [[nodiscard]] GlRenderBackend& backend() { return *m_backend; }
    [[nodiscard]] RenderSystem& renderer() { return *m_system; }
    [[nodiscard]] CanvasRenderer& canvases() { return *m_canvases; }
    [[nodiscard]] FontCache& fonts() { return *m_fonts; }

private:
    WindowGraphics() = default;

    std::unique_ptr<Window> m_window;
    RenderAssets m_assets;
    std::unique_ptr<GlRenderBackend> m_backend;
    std::unique_ptr<FontCache> m_fonts;
    std::unique_ptr<CanvasRenderer> m_canvases;
    std::unique_ptr<RenderSystem> m_system;
    std::unique_ptr<DriveControlsDrawer> m_controls;
};

}  // namespace furrow
