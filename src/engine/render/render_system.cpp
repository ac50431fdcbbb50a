/*
 * Turns the engine's current state into one frame's draw lists and hands them to the backend.
 * beginFrame passes the drawable size to the engine; endFrame draws, then presents. A requested
 * screenshot is read back between those two steps, while saveScreenshot builds and draws a frame
 * of its own.
 */
#include "engine/render/render_system.hpp"

#include <cmath>

namespace furrow {

RenderSystem::RenderSystem(RenderBackend& backend, RenderAssets& assets) : m_backend(backend), m_collector(assets) {}

void RenderSystem::beginFrame(Engine& engine, double /*realSeconds*/) { engine.setViewport(m_backend.drawableSize()); }

FrameDrawList RenderSystem::buildFrame(Engine& engine) {
    const Vec2 size = m_backend.drawableSize();
    FrameDrawList frame;
    frame.width = static_cast<int>(std::lround(size.x));
    frame.height = static_cast<int>(std::lround(size.y));
    // Replaces the whole scene list, so the particles must be set after it.
    frame.scene = m_collector.collect(engine.world(), engine.mainCamera(), m_environment);
    if (m_particles != nullptr) frame.scene.particles = m_particles->particles();
    for (OverlaySource* o : m_overlays) o->appendOverlay(engine, size, frame.overlay);
    return frame;
}

void RenderSystem::drawFrame(Engine& engine) {
    const FrameDrawList frame = buildFrame(engine);
    // Leaves before the screenshot step, so a request stays pending until a frame has area.
    if (frame.width <= 0 || frame.height <= 0) return;  // minimised
    m_backend.draw(frame);
    if (!m_screenshotPath.empty()) {
        m_screenshotError.clear();
        const std::optional<Image> image = m_backend.readFrame();
        if (!image)
            m_screenshotError = "this renderer cannot read frames back";
        else if (std::string why; !savePng(*image, m_screenshotPath, &why))
            m_screenshotError = why;
        // Cleared on failure too, so a failed request is not retried every frame.
        m_screenshotPath.clear();
    }
}

bool RenderSystem::saveScreenshot(Engine& engine, const std::string& path, std::string& error) {
    const FrameDrawList frame = buildFrame(engine);
    if (frame.width <= 0 || frame.height <= 0) {
        error = "the window has no area to draw into";
        return false;
    }
    m_backend.draw(frame);
    const std::optional<Image> image = m_backend.readFrame();
    if (!image) {
        error = "this renderer cannot read frames back";
        return false;
    }
    return savePng(*image, path, &error);
}

void RenderSystem::endFrame(Engine& engine) {
    drawFrame(engine);
    // Reached even when drawFrame returned early without drawing.
    m_backend.present();
}

}  // namespace furrow
