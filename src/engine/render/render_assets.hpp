#pragma once

#include "engine/render/mesh.hpp"
#include "engine/render/texture_library.hpp"

namespace furrow {

// The named meshes and textures that scene components refer to.
struct RenderAssets {
    MeshLibrary meshes;
    TextureLibrary textures;
};

}  // namespace furrow
