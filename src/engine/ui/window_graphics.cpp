/*
 * Builds the drawing parts in dependency order, each from those before it, and hands the object
 * out only once window and backend both exist; driving controls can join the canvases later.
 */
#include "engine/ui/window_graphics.hpp"

namespace furrow {

std::unique_ptr<WindowGraphics> WindowGraphics::open(const WindowConfig& config, std::string& error) {
    std::unique_ptr<WindowGraphics> g(new WindowGraphics());
    g->m_window = Window::open(config, error);
    if (!g->m_window) return nullptr;
    g->m_backend = GlRenderBackend::create(*g->m_window, g->m_assets, error);
    // Returning null destroys g, and with it the window already opened.
    if (!g->m_backend) return nullptr;
    g->m_fonts = std::make_unique<FontCache>(g->m_assets.textures);
    g->m_canvases = std::make_unique<CanvasRenderer>(g->m_assets, *g->m_fonts);
    g->m_system = std::make_unique<RenderSystem>(*g->m_backend, g->m_assets);
    g->m_system->addOverlay(*g->m_canvases);
    return g;
}

void WindowGraphics::showDrivingControls(DriveControlsDrawer::LayoutSource source) {
    // A second call changes nothing: its source is dropped and the first drawer stays.
    if (m_controls) return;
    m_controls = std::make_unique<DriveControlsDrawer>(m_assets, *m_fonts, std::move(source));
    m_canvases->addExtras(*m_controls);
}

}  // namespace furrow
