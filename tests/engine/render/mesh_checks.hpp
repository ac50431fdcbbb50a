#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/render/mesh.hpp"

namespace furrow::test {

// The renderer culls back faces, so a triangle wound against its normal vanishes from view.
inline void expectFacesAlongNormals(const MeshData& m, std::string_view name) {
    ASSERT_FALSE(m.indices.empty()) << name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        const Vec3 face = cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(length(face), 1e-9f) << name << " degenerate triangle " << i / 3;
        EXPECT_GT(dot(face, a.normal + b.normal + c.normal), 0.0f) << name << " triangle " << i / 3;
    }
}

}  // namespace furrow::test
