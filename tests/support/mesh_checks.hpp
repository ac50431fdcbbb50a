#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/mesh.hpp"

namespace furrow::test {

// Edges of the mesh that no triangle runs back along: zero for a closed, consistently wound
// surface. Corners are matched by position, so parts may keep their own vertices at a crease.
inline int openEdges(const MeshData& m) {
    using Key = std::tuple<long, long, long>;
    auto key = [&](std::uint32_t i) {
        const Vec3 p = m.vertices[i].position;
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const Key a = key(m.indices[t + static_cast<std::size_t>(e)]);
            const Key b = key(m.indices[t + static_cast<std::size_t>((e + 1) % 3)]);
            if (a != b) ++directed[{a, b}];
        }
    int open = 0;
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        open += std::abs(count - (back == directed.end() ? 0 : back->second));
    }
    return open;
}

// The enclosed volume, positive when the triangles face out.
inline double signedVolume(const MeshData& m) {
    double v = 0.0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        v += static_cast<double>(dot(a, cross(b, c))) / 6.0;
    }
    return v;
}

// What is wrong with the normals, or empty: every normal of unit length, and every triangle
// facing the way its corners' normals point.
inline std::string normalFault(const MeshData& m) {
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
        if (std::abs(length(m.vertices[i].normal) - 1.0f) > 1e-3f)
            return "vertex " + std::to_string(i) + " has a normal of length " +
                   std::to_string(length(m.vertices[i].normal));
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                     &c = m.vertices[m.indices[t + 2]];
        const Vec3 face = normalize(cross(b.position - a.position, c.position - a.position));
        for (const Vertex* v : {&a, &b, &c})
            if (dot(face, v->normal) <= 0.0f) return "triangle " + std::to_string(t / 3) + " faces against its normals";
    }
    return {};
}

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
