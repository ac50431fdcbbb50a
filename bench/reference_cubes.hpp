#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_api.hpp"

namespace furrow {

class Window;

namespace bench {

// A yardstick for a GL driver: 2,000 lit cubes, one instanced draw, a wall of 50 x 40 of them
// filling the view, each turned its own way. Drawn into a window's default framebuffer with
// that window's context, so a frame of the game and this frame can be timed side by side.
class ReferenceCubes {
public:
    static constexpr int kColumns = 50;
    static constexpr int kRows = 40;

    // Null, with the reason in `error`, when its shaders do not build.
    [[nodiscard]] static std::unique_ptr<ReferenceCubes> create(const Window& window, std::string& error);
    ~ReferenceCubes();
    ReferenceCubes(const ReferenceCubes&) = delete;
    ReferenceCubes& operator=(const ReferenceCubes&) = delete;

    // Clears and draws one frame of `width` x `height` pixels, of the first `count` cubes; the
    // cubes turn a little each frame.
    void draw(int width, int height, int count = kColumns * kRows);

private:
    explicit ReferenceCubes(const GlApi& gl) : m_gl(gl) {}

    const GlApi& m_gl;
    GLuint m_program = 0;
    GLuint m_vao = 0;
    GLuint m_vertices = 0;
    GLuint m_indices = 0;
    GLuint m_instances = 0;
    GLint m_viewProj = -1;
    GLint m_time = -1;
    int m_frame = 0;
};

}  // namespace bench
}  // namespace furrow
