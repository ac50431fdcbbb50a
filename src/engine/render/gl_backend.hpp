#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_culling.hpp"
#include "engine/render/gl_api.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/scene_scale.hpp"

namespace furrow {

class Window;

// Draws frames with GL into a window's default framebuffer. Once a texture or mesh is on the
// GPU, the assets' own copy of its pixels or vertices is let go.
class GlRenderBackend final : public RenderBackend {
public:
    // Null, with the reason in `error`, when the shaders do not build on this driver.
    [[nodiscard]] static std::unique_ptr<GlRenderBackend> create(Window& window, RenderAssets& assets,
                                                                 std::string& error);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    Vec2 drawableSize() const override;
    void draw(const FrameDrawList& frame) override;
    std::optional<Image> readFrame() override;
    void present() override;
    std::string rendererName() const override { return m_rendererName; }

    // The 3D scene drawn at a fraction of the frame's size and stretched over it, under the 2D
    // overlay at full size: for a GPU too weak for the whole frame. 1 draws it straight.
    void setSceneScale(float scale) { m_sceneScale = scale; }
    // Picks the scene's scale from the time between frames (SceneScale) instead.
    void setAdaptiveScale(bool adaptive) { m_adaptive = adaptive; }
    [[nodiscard]] float sceneScale() const { return m_sceneScale; }

    // Waits for the GPU to finish the frame; benchmarks use it to measure whole frames.
    void finish() const;
    [[nodiscard]] int drawCalls() const { return m_drawCalls; }
    // Triangles the last frame sent, all passes; and those of its shadow pass alone.
    [[nodiscard]] long triangles() const { return m_triangles; }
    [[nodiscard]] long shadowTriangles() const { return m_shadowTriangles; }
    // The first GL error a frame raised, GL_NO_ERROR when it raised none.
    [[nodiscard]] GLenum frameError() const { return m_frameError; }
    [[nodiscard]] const std::string& versionString() const { return m_version; }

private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        [[nodiscard]] GLint at(const char* name) const;
    };
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        std::uint32_t version = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint32_t version = 0;
        bool coverage = false;  // one channel, drawn as white at that alpha
    };
    // Per-instance data, as the vertex shaders read it.
    struct Instance {
        std::array<float, 16> model;
        std::array<float, 9> normal;
        std::array<float, 4> color;
        std::array<float, 4> textureTransform;
    };
    // Overlay quads [first, first + count), drawing from one texture.
    struct OverlayBatch {
        std::size_t first = 0;
        std::size_t count = 0;
        GLuint texture = 0;
    };
    // Instances [first, first + count) of one sub-mesh drawn alike; or, with chunks > 1, one
    // instance of the sub-meshes m_chunks[chunkFirst, chunkFirst + chunks) of a height field.
    struct Batch {
        const MeshDraw* draw;
        std::size_t first;
        std::size_t count;
        std::size_t chunkFirst = 0;
        std::size_t chunks = 1;
    };
    // The detail level each chunk of a height field is drawn at this frame, -1 where it is not.
    struct GroundLevels {
        const MeshLibrary::Entry* mesh;
        Mat4 model;
        std::vector<std::int8_t> level;
    };

    GlRenderBackend(Window& window, RenderAssets& assets);
    bool init(std::string& error);
    void createOverlayQuads();
    // Leaves m_shadowFbo 0 when the driver cannot draw into a depth texture.
    void createShadowMap();
    void limitFramesInFlight();
    // `defines` go after the version line of the fragment shader.
    bool buildProgram(Program& program, const char* vertex, const char* fragment,
                      std::initializer_list<const char*> uniforms, std::string& error, const char* defines = "");
    const GpuMesh* mesh(const MeshLibrary::Entry* entry);
    GLuint texture(TextureId id);
    // Uploaded first if the library's copy is newer.
    const GpuTexture& gpuTexture(TextureId id);
    // Draws the casters whose shadow can fall in the camera's view (`viewProj`).
    void drawShadowPass(const SceneDrawList& scene, const Mat4& lightViewProj, const Mat4& viewProj);
    struct Batching {
        // Reorders the draws to group them; otherwise only neighbours in the given order merge,
        // which an instanced draw keeps.
        bool sort = true;
        // A height field's chunks go nearest first (by m_distances), so that the depth test
        // spares what the near ones hide.
        bool nearFirst = false;
        // With faces culled, a mirrored pose turns the winding round and so needs a draw of its own.
        bool winding = true;
    };
    // Groups draws that differ only in pose and colour; fills m_instances and m_batches.
    void makeBatches(const SceneDrawList& scene, std::vector<std::size_t>& order, Batching how);
    void uploadInstances(GLuint buffer);
    // Binds the batch's mesh, with the instance attributes reading its instances.
    const GpuMesh& bindBatch(const Batch& batch, GLuint instanceBuffer);
    void drawBatch(const Batch& batch, GLuint instanceBuffer);
    // Fills m_chunkIbo with the indices of a height field batch's chunks, of their cells in view:
    // first the cells that lie under a caster seen from the sun (m_casters), then the rest, which
    // no shadow reaches; each with the skirts that the chunks' neighbours' levels of detail call
    // for. Returns the two index counts.
    std::pair<GLsizei, GLsizei> gatherGround(const Batch& batch);
    // Records the level of a visible height field chunk, for gatherGround's skirts.
    void noteGroundLevels(const MeshDraw& d);
    [[nodiscard]] const std::vector<std::int8_t>& groundLevels(const MeshDraw& d) const;
    void drawSky(const SceneDrawList& scene, float aspect, int width, int height);
    void drawParticles(const SceneDrawList& scene, const Mat4& viewProj);
    // Culls and batches the scene's draws and sets the lit programs up for the frame; returns
    // how many of m_batches are opaque (the blended ones follow them, back to front).
    std::size_t prepareMeshes(const SceneDrawList& scene, const Mat4& viewProj);
    void drawMeshes(std::size_t first, std::size_t last, bool blended);
    void drawOverlay(const QuadList& quads, int width, int height);
    // The offscreen frame buffer a scaled scene is drawn into, made (or remade) to `width` x
    // `height`; 0, and the scale back at 1, when the driver cannot draw into it.
    GLuint sceneTarget(int width, int height);
    void adaptScale();

    Window& m_window;
    const GlApi& m_gl;
    TextureLibrary& m_textures;
    MeshLibrary& m_meshLibrary;
    // Lit programs by [second layer][shadow map]: without the map, the sun reaches everywhere.
    std::array<std::array<Program, 2>, 2> m_lit;
    Program m_depth;
    Program m_sky;
    Program m_water;
    Program m_particles;
    Program m_quad;
    GLuint m_emptyVao = 0;
    GLuint m_particleVao = 0;
    GLuint m_particleVbo = 0;
    GLuint m_quadVao = 0;
    GLuint m_quadVbo = 0;
    GLuint m_quadIbo = 0;
    std::size_t m_quadCapacity = 0;
    GLuint m_instanceVbo = 0;
    GLuint m_shadowInstanceVbo = 0;
    std::vector<Instance> m_instances;
    std::vector<Batch> m_batches;
    std::vector<std::uint32_t> m_chunks;  // sub-mesh numbers of gathered height-field batches
    GLuint m_chunkIbo = 0;
    // The indices of the ground's cells in view, gathered for m_chunkIbo: those a shadow may
    // reach, and the others.
    std::vector<std::uint32_t> m_shadowIndices;
    std::vector<std::uint32_t> m_sunIndices;
    std::vector<GroundLevels> m_groundLevels;
    Mat4 m_lightViewProj;
    std::array<Plane, 6> m_viewPlanes{};  // the camera's frustum this frame
    Vec3 m_eye{};                         // and its position
    std::vector<ShadowCaster> m_casters;  // what the frame's shadow map holds
    std::vector<ShadowCaster> m_chunkCasters;
    std::vector<std::pair<float, std::size_t>> m_transparent;
    std::vector<float> m_distances;  // from the camera, by draw
    GLuint m_sceneFbo = 0;
    GLuint m_sceneColor = 0;
    GLuint m_sceneDepth = 0;
    int m_sceneWidth = 0;
    int m_sceneHeight = 0;
    float m_sceneScale = 1.0f;
    bool m_adaptive = false;
    SceneScale m_scaleGovernor;
    double m_lastDrawSeconds = 0.0;
    GLuint m_shadowFbo = 0;
    GLuint m_shadowMap = 0;
    int m_shadowSize = 640;  // texels a side over 120 m: 19 cm, blurred by the sampler's filter
    float m_anisotropy = 0.0f;
    bool m_blendMips = true;  // trilinear; a software rasteriser reads one level, at half the fetches
    std::unordered_map<const MeshLibrary::Entry*, GpuMesh> m_meshes;
    std::vector<GpuTexture> m_gpuTextures;
    std::vector<std::uint8_t> m_quadScratch;
    std::vector<OverlayBatch> m_overlayBatches;
    std::vector<std::uint32_t> m_quadTextures;
    std::vector<std::uint8_t> m_quadCoverage;
    std::vector<std::uint32_t> m_quadRuns;
    std::vector<std::uint32_t> m_runTextures;
    std::vector<std::size_t> m_runFill;
    std::vector<std::size_t> m_order;
    std::vector<std::size_t> m_openCasters;  // shadow casters whose faces are not culled
    std::string m_rendererName;
    std::string m_version;
    int m_width = 0;
    int m_height = 0;
    int m_drawCalls = 0;
    GLsync m_previousFrame = nullptr;
    long m_triangles = 0;
    long m_shadowTriangles = 0;
    GLenum m_frameError = GL_NO_ERROR;
};

// Whether a draw blends the terrain's second layer: only chunks that have some of it do, the
// rest take the cheaper one-texture program.
[[nodiscard]] bool drawsTwoLayers(const MeshDraw& d);

// The lit view of a frame's sun over the area the camera looks at: the shadow map's projection.
[[nodiscard]] Mat4 shadowViewProjection(const CameraView& camera, Vec3 sunDirection, float radius, int mapSize);
// The camera's projection times its view.
[[nodiscard]] Mat4 cameraViewProjection(const CameraView& camera, float aspect);

}  // namespace furrow
