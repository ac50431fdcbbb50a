#pragma once

#include <string>

namespace furrow::shaders {

// Sources without their version line; `header` gives the GL 3.3 core or GLES 3.0 one.
[[nodiscard]] std::string header(bool gles, bool fragment);

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace furrow::shaders
