#pragma once

#include <string>

#include "engine/render/gl_api.hpp"

namespace furrow::shaders {

// Sources without their version line; `header` gives the GL 3.3 core or GLES 3.0 one.
[[nodiscard]] std::string header(bool gles, bool fragment);

// Compiles and links a program from such sources, `defines` going after the fragment shader's
// version line; 0, with the driver's log in `error`, when it does not build.
[[nodiscard]] GLuint build(const GlApi& gl, bool gles, const char* vertex, const char* fragment, std::string& error,
                           const char* defines = "");

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace furrow::shaders
