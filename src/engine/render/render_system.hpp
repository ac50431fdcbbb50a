#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/scene_collector.hpp"

namespace furrow {

// Something drawn over the 3D scene each frame: the game's canvases, placeholder adverts.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    virtual void appendOverlay(Engine& engine, Vec2 viewport, QuadList& out) = 0;
};

// Particles drawn in the scene each frame, that belong to no scene object: the vehicles' dust,
// smoke and spray.
class ParticleSource {
public:
    virtual ~ParticleSource() = default;
    [[nodiscard]] virtual std::span<const ParticleSprite> particles() const = 0;
};

// Draws the scene at the end of every frame through a backend, then the overlays in the order
// they were added; saves a screenshot when one was asked for.
class RenderSystem final : public EngineSystem {
public:
    RenderSystem(RenderBackend& backend, RenderAssets& assets);

    void addOverlay(OverlaySource& source) { m_overlays.push_back(&source); }
    void setParticles(const ParticleSource* source) { m_particles = source; }
    void setEnvironment(const Environment& environment) { m_environment = environment; }
    [[nodiscard]] const Environment& environment() const { return m_environment; }
    // Saved as a PNG after the next drawn frame.
    void requestScreenshot(std::string path) { m_screenshotPath = std::move(path); }
    [[nodiscard]] bool screenshotPending() const { return !m_screenshotPath.empty(); }
    // Empty when the last screenshot was saved; else why not.
    [[nodiscard]] const std::string& screenshotError() const { return m_screenshotError; }

    // Draws the scene as it stands and saves it at once, without presenting it; for screenshots
    // asked for between frames. False with the reason in `error`.
    bool saveScreenshot(Engine& engine, const std::string& path, std::string& error);

    // The whole frame's lists, as endFrame builds them.
    [[nodiscard]] FrameDrawList buildFrame(Engine& engine);
    void drawFrame(Engine& engine);

    void beginFrame(Engine& engine, double realSeconds) override;
    void endFrame(Engine& engine) override;

private:
    RenderBackend& m_backend;
    SceneCollector m_collector;
    Environment m_environment;
    std::vector<OverlaySource*> m_overlays;
    const ParticleSource* m_particles = nullptr;
    std::string m_screenshotPath;
    std::string m_screenshotError;
};

}  // namespace furrow
