#pragma once

#include <optional>
#include <string>

#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"

namespace furrow {

// What draws a frame. The GL backend draws into a window; a headless run uses the null one and
// never touches GL.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Pixel size of what is drawn into.
    [[nodiscard]] virtual Vec2 drawableSize() const = 0;
    virtual void draw(const FrameDrawList& frame) = 0;
    // The last drawn frame, top row first; empty when nothing can be read back.
    [[nodiscard]] virtual std::optional<Image> readFrame() = 0;
    virtual void present() = 0;
    // What does the drawing, for logs and benchmarks ("none" for the null backend).
    [[nodiscard]] virtual std::string rendererName() const = 0;
};

// Draws nothing; remembers how many meshes the last frame drew, which tests read.
class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(Vec2 size = {1280, 720}) : m_size(size) {}
    Vec2 drawableSize() const override { return m_size; }
    void draw(const FrameDrawList& frame) override {
        ++m_frames;
        m_lastMeshDraws = frame.scene.draws.size();
    }
    std::optional<Image> readFrame() override { return std::nullopt; }
    void present() override {}
    std::string rendererName() const override { return "none"; }

    [[nodiscard]] int frames() const { return m_frames; }
    [[nodiscard]] std::size_t lastMeshDraws() const { return m_lastMeshDraws; }

private:
    const Vec2 m_size;
    int m_frames = 0;
    std::size_t m_lastMeshDraws = 0;
};

}  // namespace furrow
