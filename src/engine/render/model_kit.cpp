/*
 * Assembles models from simple solids and turns them into one mesh. Each solid is first built
 * about its own origin as a separate part with normals and uv; then one shared step scales, turns
 * and moves it into the slot it belongs to. The crease angle given at construction decides where
 * neighbouring faces share a normal. Building the mesh joins the slots, puts those coloured from
 * the palette into a single sub-mesh, merges equal vertices and measures the boxes. It leaves the
 * builder unchanged, so more solids can follow and the mesh can be built again.
 */
#include "engine/render/model_kit.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace furrow {

namespace {

std::uint32_t addVertex(std::vector<Vertex>& v, Vec3 p, Vec3 n, Vec2 uv) {
    v.push_back({p, n, uv, 0.0f});
    return static_cast<std::uint32_t>(v.size() - 1);
}

// Appends a triangle wound so that it faces the way its vertices' normals point; slivers of no
// area are left out (their edges cancel, so a closed part stays closed).
void addTriangle(const std::vector<Vertex>& v, std::vector<std::uint32_t>& out, std::uint32_t a, std::uint32_t b,
                 std::uint32_t c) {
    // The cross product's length is twice the triangle's area, so the limit drops triangles whose
    // doubled area is under 1e-8. As the normals settle the winding, callers may pass corners in
    // either order, but the normals must already be set.
    const Vec3 face = cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (dot(face, face) < 1e-16f) return;
    if (dot(face, v[a].normal + v[b].normal + v[c].normal) < 0.0f) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

// The shoelace sum, with the last corner joined to the first: positive for a counter-clockwise
// outline, negative for a clockwise one.
float signedArea(const Outline& o) {
    float a = 0.0f;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const Vec2 p = o[i], q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5f * a;
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Needs a, b, c counter-clockwise. A point on an edge counts as inside, so a corner that only
// touches a candidate ear still blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon: corner indices, three per triangle.
std::vector<std::uint32_t> triangulate(const Outline& o) {
    // The corners not yet cut off, in order. A square first loses corner 0 as (3, 0, 1) and leaves
    // (1, 2, 3), so n corners give n - 2 triangles.
    std::vector<std::uint32_t> left(o.size()), out;
    for (std::uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                                ic = left[(i + 1) % left.size()];
            const Vec2 a = o[ia], b = o[ib], c = o[ic];
            if (cross2(b - a, c - b) <= 0.0f) continue;  // a reflex corner is no ear
            bool empty = true;
            for (const std::uint32_t k : left)
                if (k != ia && k != ib && k != ic && insideTriangle(o[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // Starts again from the first corner, because the removal changed the neighbours and
            // shifted the list.
            break;
        }
        if (!clipped) break;  // not a simple polygon: what is left stays open
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// The same corner and seed give the same value, so neighbouring noise cells agree on the corners
// they share. The low 24 bits fit a float exactly, and dividing by their maximum includes both 0
// and 1.
float hash01(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Smooth value noise in 0..1.
float noise3(Vec3 p, std::uint32_t seed) {
    // floor and not a plain cast, which rounds towards zero: -0.3 must fall in cell -1 with a
    // fraction of 0.7.
    const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
    // Flat at both ends, so the slope does not jump where two cells meet.
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float tx = s(p.x - fx), ty = s(p.y - fy), tz = s(p.z - fz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c[2][2];
    // Blends the eight corners along x into four values, j stepping in y and k in z; the return
    // then blends along y and last along z.
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k)
            c[j][k] = lerp(hash01(x, y + j, z + k, seed), hash01(x + 1, y + j, z + k, seed), tx);
    return lerp(lerp(c[0][0], c[1][0], ty), lerp(c[0][1], c[1][1], ty), tz);
}

// Corners alike in every attribute become one vertex: a renderer shades each vertex it is given.
void weld(MeshData& m) {
    // Keyed by the vertex's raw bytes, so only exact copies merge; a difference in the last bit
    // keeps two vertices apart.
    std::unordered_map<std::string, std::uint32_t> seen;
    std::vector<Vertex> kept;
    std::vector<std::uint32_t> remap(m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        std::string key(sizeof(Vertex), '\0');
        std::memcpy(key.data(), &m.vertices[i], sizeof(Vertex));
        const auto [it, added] = seen.emplace(std::move(key), static_cast<std::uint32_t>(kept.size()));
        if (added) kept.push_back(m.vertices[i]);
        remap[i] = it->second;
    }
    // The indices are rewritten in place and keep their number and order, so sub-mesh ranges set
    // earlier still hold.
    for (std::uint32_t& i : m.indices) i = remap[i];
    m.vertices = std::move(kept);
}

Quat rotationFromUp(Vec3 dir) {
    const Vec3 d = normalize(dir);
    // Rounding can carry the value just past 1, where acos has no answer.
    const float c = std::clamp(d.y, -1.0f, 1.0f);
    const Vec3 axis = cross(Vec3::up(), d);
    // Straight up or down, the cross product vanishes and gives no axis. Up needs no turn; for
    // down a half turn about the x axis will do.
    if (dot(axis, axis) < 1e-10f) return c > 0.0f ? Quat{} : Quat::axisAngle(Vec3::right(), 180.0f);
    return Quat::axisAngle(axis, std::acos(c) * kRadToDeg);
}

}  // namespace

namespace palette {

// Points at the middle of the cell, away from the neighbouring colours. The row count depends on
// `cells`, so it must be the number of colours given to image(), or v would land in the wrong row.
Vec2 uvOf(int cell, int cells) {
    const int rows = std::max(1, (cells + kColumns - 1) / kColumns);
    const int row = cell / kColumns;
    return {(static_cast<float>(cell % kColumns) + 0.5f) / static_cast<float>(kColumns),
            (static_cast<float>(row) + 0.5f) / static_cast<float>(rows)};
}

Image image(std::span<const Color> colours) {
    // Rounded up just as in uvOf(); the two must change together.
    const int rows = std::max(1, static_cast<int>((colours.size() + kColumns - 1) / kColumns));
    Image img(kColumns * kCellTexels, rows * kCellTexels);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int x0 = static_cast<int>(i % kColumns) * kCellTexels, y0 = static_cast<int>(i / kColumns) * kCellTexels;
        for (int y = y0; y < y0 + kCellTexels; ++y)
            for (int x = x0; x < x0 + kCellTexels; ++x) img.set(x, y, colours[i]);
    }
    return img;
}

}  // namespace palette

namespace outlines {

Outline roundedRect(float w, float h, float radius, int steps) {
    // At most half the shorter side: a 2 x 1 rectangle with radius 3 gets 0.5, which makes its
    // short ends half circles.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(w, h));
    const float hx = 0.5f * w - radius, hy = 0.5f * h - radius;
    const std::array<Vec2, 4> centres{Vec2{hx, hy}, Vec2{-hx, hy}, Vec2{-hx, -hy}, Vec2{hx, -hy}};
    Outline o;
    for (int c = 0; c < 4; ++c) {
        if (radius <= 0.0f) {
            // A square corner is one point; running the arc would add steps + 1 points in the same
            // place.
            o.push_back(centres[static_cast<std::size_t>(c)]);
            continue;
        }
        for (int s = 0; s <= steps; ++s) {
            // Corner c covers the quarter turn from c * 90 degrees on, so the outline goes round
            // counter-clockwise. steps must be at least 1; with 4, each corner gets 5 points.
            const float a = (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(steps)) * 0.5f * kPi;
            o.push_back(centres[static_cast<std::size_t>(c)] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return o;
}

// Counter-clockwise from the +x axis. The first point is not repeated at the end, since users of
// an outline join its ends themselves.
Outline circle(float radius, int corners) {
    Outline o;
    for (int i = 0; i < corners; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners);
        o.push_back(Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return o;
}

}  // namespace outlines

// There is at least one slot, so place() always has somewhere to put a part. The crease angle is
// kept as its cosine, ready to be compared with a dot product.
ModelBuilder::ModelBuilder(int slots, float creaseDegrees)
    : m_slots(static_cast<std::size_t>(std::max(slots, 1))), m_creaseCos(std::cos(creaseDegrees * kDegToRad)) {}

// A larger cosine is a smaller angle. With a crease of 30 degrees the limit is about 0.87, so
// normals 20 degrees apart (0.94) blend and normals 40 apart (0.77) do not.
bool ModelBuilder::smooth(Vec3 a, Vec3 b) const { return dot(normalize(a), normalize(b)) >= m_creaseCos; }

void ModelBuilder::place(int slot, Part part, const Pose& pose) {
    // A slot number out of range goes to the nearest one that exists.
    Part& into = m_slots[static_cast<std::size_t>(std::clamp(slot, 0, static_cast<int>(m_slots.size()) - 1))];
    const Vec3 s = pose.scale;
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    for (Vertex v : part.vertices) {
        v.position = pose.at + pose.turn * Vec3{v.position.x * s.x, v.position.y * s.y, v.position.z * s.z};
        // Normals are divided by the scale so that they stay square to the surface: stretched to
        // twice its width in x, a slope with normal (1, 1, 0) gets (0.5, 1, 0). No part of the
        // scale may be zero.
        v.normal = normalize(pose.turn * Vec3{v.normal.x / s.x, v.normal.y / s.y, v.normal.z / s.z});
        into.vertices.push_back(v);
    }
    // An odd number of negative scales turns the solid inside out, so two corners of each triangle
    // are swapped to keep it wound outward.
    const bool mirrored = s.x * s.y * s.z < 0.0f;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        into.indices.push_back(base + part.indices[i]);
        into.indices.push_back(base + part.indices[i + (mirrored ? 2 : 1)]);
        into.indices.push_back(base + part.indices[i + (mirrored ? 1 : 2)]);
    }
}

void ModelBuilder::box(int slot, Vec3 centre, Vec3 size, Quat turn) {
    Part p;
    const Vec3 h = size * 0.5f;
    // Each face: its normal and the two axes its uv runs along, in metres from its corner.
    const std::array<std::array<Vec3, 3>, 6> faces{{
        {Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}},
        {Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}},
        {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
        {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
    }};
    for (const auto& [n, u, v] : faces) {
        // Since u and v are unit axes, the dot products with h pick out the half size along each.
        const Vec3 mid{n.x * h.x, n.y * h.y, n.z * h.z};
        const float hu = dot(u, h), hv = dot(v, h);
        std::array<std::uint32_t, 4> k{};
        const std::array<Vec2, 4> corners{Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}};
        for (std::size_t c = 0; c < 4; ++c) {
            const Vec3 at = mid + u * (corners[c].x * hu) + v * (corners[c].y * hv);
            // Adding the half size makes the uv start at 0: a face 2 wide runs from 0 to 2. The uv
            // is fixed before place() moves the box, so it does not depend on where the box
            // stands.
            k[c] = addVertex(p.vertices, at, n, {dot(at, u) + hu, dot(at, v) + hv});
        }
        addTriangle(p.vertices, p.indices, k[0], k[1], k[2]);
        addTriangle(p.vertices, p.indices, k[0], k[2], k[3]);
    }
    place(slot, std::move(p), Pose{centre, turn, {1, 1, 1}});
}

void ModelBuilder::lathe(int slot, std::span<const Vec2> given, int segments, const Pose& pose) {
    // Too little to make a surface: the slot is left as it was.
    if (given.size() < 2 || segments < 3) return;
    Part p;
    const std::size_t n = given.size();
    // A profile that ends where it starts goes round a hollow ring and needs no caps.
    const bool closed = given.front() == given.back();
    // Taken counter-clockwise in (radius, height), closed along the axis when it is open, so that
    // each segment's right-hand side is outside and the first point is the bottom one.
    Outline around(given.begin(), given.end());
    if (!closed) {
        // A cylinder's two points become (0, -h), (r, -h), (r, h), (0, h), which goes round
        // counter-clockwise. Given from the top down it would have a negative area and be
        // reversed.
        around.insert(around.begin(), Vec2{0, given.front().y});
        around.push_back(Vec2{0, given.back().y});
    }
    std::vector<Vec2> profile(given.begin(), given.end());
    if (signedArea(around) < 0.0f) std::reverse(profile.begin(), profile.end());
    // The outward normal of each profile segment in the (radius, height) plane.
    std::vector<Vec2> segNormal(n - 1);
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const Vec2 d = profile[j + 1] - profile[j];
        const float l = std::hypot(d.x, d.y);
        // The direction turned a quarter to the right: a segment going straight up gets (1, 0),
        // away from the axis. Repeated points leave a zero normal, which marks the segment to be
        // skipped.
        segNormal[j] = l > 1e-9f ? Vec2{d.y / l, -d.x / l} : Vec2{};
    }
    auto as3 = [](Vec2 v) { return Vec3{v.x, v.y, 0}; };
    // The normal a segment uses at one of its ends: shared with its neighbour when the profile
    // bends gently there, pointing along the axis at a rounded pole.
    auto endNormal = [&](std::size_t j, bool top) -> Vec2 {
        const Vec2 own = segNormal[j];
        const std::size_t at = top ? j + 1 : j;
        // On the axis all directions meet in one point, so a gentle end points straight along the
        // axis. A sharp one, like a cone's tip, keeps the segment's own normal.
        if (profile[at].x <= 0.0f) {
            const Vec2 pole{0, own.y >= 0.0f ? 1.0f : -1.0f};
            return smooth(as3(own), as3(pole)) ? pole : own;
        }
        const bool hasNeighbour = closed || (top ? j + 2 < n : j > 0);
        if (!hasNeighbour) return own;
        // Steps to the next or previous segment, round the end for a closed profile: with 4
        // segments, the one before 0 is (0 + 5 - 2) % 4 = 3.
        const Vec2 other = segNormal[top ? (j + 1) % (n - 1) : (j + n - 2) % (n - 1)];
        if (!smooth(as3(own), as3(other))) return own;
        const Vec2 sum = own + other;
        const float l = std::hypot(sum.x, sum.y);
        return l > 1e-9f ? sum * (1.0f / l) : own;
    };
    float rMax = 0.0f;
    for (const Vec2 q : profile) rMax = std::max(rMax, q.x);
    std::vector<float> along(n, 0.0f);
    for (std::size_t j = 1; j < n; ++j)
        along[j] = along[j - 1] + std::hypot(profile[j].x - profile[j - 1].x, profile[j].y - profile[j - 1].y);
    // Makes its own vertices on every call. Segments that meet at a sharp bend can therefore keep
    // different normals; where all attributes agree, weld() joins them later. The first point is
    // repeated at the end with the full u, so the texture closes.
    auto ring = [&](std::size_t at, Vec2 normal) {
        const auto first = static_cast<std::uint32_t>(p.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            // u is the arc length at the widest radius and v the distance along the profile, so
            // the texture keeps its scale there and is squeezed where the shape narrows.
            addVertex(p.vertices, {profile[at].x * c, profile[at].y, profile[at].x * s},
                      {normal.x * c, normal.y, normal.x * s}, {a * rMax, along[at]});
        }
        return first;
    };
    for (std::size_t j = 0; j + 1 < n; ++j) {
        if (segNormal[j].x == 0.0f && segNormal[j].y == 0.0f) continue;
        const std::uint32_t b = ring(j, endNormal(j, false)), t = ring(j + 1, endNormal(j, true));
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // Where one ring shrinks to a point, one of the two triangles has no area and
            // addTriangle() drops it.
            addTriangle(p.vertices, p.indices, b + i, b + i + 1, t + i + 1);
            addTriangle(p.vertices, p.indices, b + i, t + i + 1, t + i);
        }
    }
    for (const std::size_t at : {std::size_t{0}, n - 1}) {
        const float r = profile[at].x;
        // An end on the axis is closed already, and a closed profile has no ends.
        if (r <= 0.0f || closed) continue;
        // The bottom cap faces down, the top one up.
        const Vec3 normal{0, at == 0 ? -1.0f : 1.0f, 0};
        const std::uint32_t centre = addVertex(p.vertices, {0, profile[at].y, 0}, normal, {0, 0});
        const auto first = static_cast<std::uint32_t>(p.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 q{r * std::cos(a), profile[at].y, r * std::sin(a)};
            addVertex(p.vertices, q, normal, {q.x, q.z});
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
            addTriangle(p.vertices, p.indices, centre, first + i, first + i + 1);
    }
    place(slot, std::move(p), pose);
}

void ModelBuilder::cylinder(int slot, float radius, float height, int segments, const Pose& pose) {
    const std::array<Vec2, 2> profile{Vec2{radius, -0.5f * height}, Vec2{radius, 0.5f * height}};
    lathe(slot, profile, segments, pose);
}

// a and b must be apart, as the difference between them gives the direction. The cylinder is
// centred on its origin, so it is placed at their midpoint.
void ModelBuilder::rod(int slot, Vec3 a, Vec3 b, float radius, int segments) {
    cylinder(slot, radius, distance(a, b), segments, Pose{(a + b) * 0.5f, rotationFromUp(b - a), {1, 1, 1}});
}

void ModelBuilder::sphere(int slot, float radius, int segments, int rings, const Pose& pose) {
    std::vector<Vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(phi), -radius * std::cos(phi)});
    }
    // The sine of pi is not exactly zero in floats, and lathe() takes only a radius of zero or
    // less as a pole; a tiny remainder would get a cap of its own.
    profile.front().x = profile.back().x = 0.0f;
    lathe(slot, profile, segments, pose);
}

// The outline lies in x and y and is drawn out along z, half the depth to either side. taper
// scales the front end only. With fewer than three corners nothing is added.
void ModelBuilder::extrude(int slot, const Outline& outlineIn, float depth, const Pose& pose, Vec2 taper) {
    if (outlineIn.size() < 3) return;
    Outline o = outlineIn;
    // Both triangulate() and the outward test for the sides count on counter-clockwise order.
    if (signedArea(o) < 0.0f) std::reverse(o.begin(), o.end());
    Part p;
    const std::size_t n = o.size();
    const float z0 = -0.5f * depth, z1 = 0.5f * depth;
    auto back = [&](std::size_t i) { return Vec3{o[i % n].x, o[i % n].y, z0}; };
    auto front = [&](std::size_t i) { return Vec3{o[i % n].x * taper.x, o[i % n].y * taper.y, z1}; };
    // The outward normal of side i, from corner i to corner i + 1.
    std::vector<Vec3> side(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 e = o[(i + 1) % n] - o[i];
        Vec3 f = normalize(cross(back(i + 1) - back(i), front(i) - back(i)));
        // For a counter-clockwise outline, the edge turned a quarter to the right points outward.
        // The normal from the cross product also leans with the taper but may point either way, so
        // it is compared with that.
        if (dot(f, Vec3{e.y, -e.x, 0}) < 0.0f) f = -f;
        side[i] = f;
    }
    auto cornerNormal = [&](std::size_t i, std::size_t corner) {
        // The side across the given corner: the one before when the corner is side i's start, the
        // one after when it is its end.
        const std::size_t other = corner == i ? (i + n - 1) % n : (i + 1) % n;
        return smooth(side[i], side[other]) ? normalize(side[i] + side[other]) : side[i];
    };
    float along = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // Measured along the back outline, so a tapered front has its texture squeezed or
        // stretched to fit.
        const float len = std::hypot(o[(i + 1) % n].x - o[i].x, o[(i + 1) % n].y - o[i].y);
        const Vec3 n0 = cornerNormal(i, i), n1 = cornerNormal(i, (i + 1) % n);
        const std::uint32_t a = addVertex(p.vertices, back(i), n0, {along, 0});
        const std::uint32_t b = addVertex(p.vertices, back(i + 1), n1, {along + len, 0});
        const std::uint32_t c = addVertex(p.vertices, front(i + 1), n1, {along + len, depth});
        const std::uint32_t d = addVertex(p.vertices, front(i), n0, {along, depth});
        addTriangle(p.vertices, p.indices, a, b, c);
        addTriangle(p.vertices, p.indices, a, c, d);
        along += len;
    }
    // One set of triangles serves both ends, because their corners are numbered alike.
    // addTriangle() turns the back's over to follow its normal.
    const std::vector<std::uint32_t> caps = triangulate(o);
    for (const bool isFront : {false, true}) {
        const Vec3 normal{0, 0, isFront ? 1.0f : -1.0f};
        const auto first = static_cast<std::uint32_t>(p.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            const Vec3 q = isFront ? front(i) : back(i);
            addVertex(p.vertices, q, normal, {q.x, q.y});
        }
        for (std::size_t k = 0; k + 2 < caps.size(); k += 3)
            addTriangle(p.vertices, p.indices, first + caps[k], first + caps[k + 1], first + caps[k + 2]);
    }
    place(slot, std::move(p), pose);
}

void ModelBuilder::blob(int slot, float radius, int detail, float roughness, std::uint32_t seed, const Pose& pose) {
    // An icosahedron, split and pushed out onto the sphere.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> points{{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    // Onto the unit sphere, where the midpoints added below also go; the radius is applied only at
    // the end.
    for (Vec3& q : points) q = normalize(q);
    std::vector<std::array<std::uint32_t, 3>> faces{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                    {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                    {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                    {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each round cuts a triangle into four, so there are 20 * 4^detail faces: 320 for a detail of
    // 2.
    for (int d = 0; d < detail; ++d) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middle;
        auto mid = [&](std::uint32_t a, std::uint32_t b) {
            // Ordered, so the two faces on an edge find the same midpoint. With two separate
            // points there, indices would no longer show which faces meet.
            const auto key = std::minmax(a, b);
            const auto it = middle.find(key);
            if (it != middle.end()) return it->second;
            points.push_back(normalize(points[a] + points[b]));
            const auto k = static_cast<std::uint32_t>(points.size() - 1);
            middle.emplace(key, k);
            return k;
        };
        std::vector<std::array<std::uint32_t, 3>> split;
        for (const auto& [a, b, c] : faces) {
            const std::uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            split.insert(split.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(split);
    }
    for (Vec3& q : points) {
        // The weights add up to 1, so bump stays within 0 to 1 and the distance within radius * (1
        // +- roughness): 0.8 to 1.2 for radius 1 and roughness 0.2. The noise is sampled on the
        // unit sphere, so the shape is the same at any radius.
        const float bump = noise3(q * 1.7f, seed) * 0.7f + noise3(q * 3.9f, seed + 1) * 0.3f;
        q = q * (radius * (1.0f + roughness * (2.0f * bump - 1.0f)));
    }
    std::vector<Vec3> faceNormal;
    // The faces round each point, gathered after the points have moved so that the normals fit the
    // final surface.
    std::vector<std::vector<std::size_t>> around(points.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto& [a, b, c] = faces[f];
        Vec3 fn = normalize(cross(points[b] - points[a], points[c] - points[a]));
        if (dot(fn, points[a] + points[b] + points[c]) < 0.0f) fn = -fn;  // outward, from the centre
        faceNormal.push_back(fn);
        for (const std::uint32_t k : faces[f]) around[k].push_back(f);
    }
    Part p;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        std::array<std::uint32_t, 3> k{};
        // Projected on the plane the face most nearly lies in.
        const Vec3 fn = faceNormal[f];
        const Vec3 a{std::abs(fn.x), std::abs(fn.y), std::abs(fn.z)};
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint32_t corner = faces[f][c];
            Vec3 normal{};
            // Adds up the normals of those faces at this corner that lie within the crease angle
            // of this one, so a sharp ridge stays sharp while gentle bumps are shaded smoothly.
            for (const std::size_t g : around[corner])
                if (smooth(faceNormal[g], fn)) normal += faceNormal[g];
            const Vec3 q = points[corner];
            // Drops the axis the normal is longest along: a face looking mostly up takes its uv
            // from x and z.
            const Vec2 uv = a.x >= a.y && a.x >= a.z ? Vec2{q.z, q.y} : a.y >= a.z ? Vec2{q.x, q.z} : Vec2{q.x, q.y};
            k[c] = addVertex(p.vertices, q, normalize(normal), uv);
        }
        addTriangle(p.vertices, p.indices, k[0], k[1], k[2]);
    }
    place(slot, std::move(p), pose);
}

// Triangles that addTriangle() left out are not in the count.
std::size_t ModelBuilder::triangles() const {
    std::size_t n = 0;
    for (const Part& s : m_slots) n += s.indices.size() / 3;
    return n;
}

// With no cells given, no slot is on the palette and each becomes a sub-mesh of its own.
MeshData ModelBuilder::build() const { return build({}, 0); }

MeshData ModelBuilder::build(std::span<const int> cells, int cellCount) const {
    MeshData m;
    // A slot past the end of `cells`, or with a negative cell, is off the palette.
    auto cellOf = [&](std::size_t slot) { return slot < cells.size() ? cells[slot] : -1; };
    auto append = [&](const Part& s, int cell) {
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), s.vertices.begin(), s.vertices.end());
        // All of the slot's vertices take the one uv of their colour, which also lets weld() merge
        // those that differed in nothing else.
        if (cell >= 0)
            for (std::size_t v = base; v < m.vertices.size(); ++v) m.vertices[v].uv = palette::uvOf(cell, cellCount);
        for (const std::uint32_t i : s.indices) m.indices.push_back(base + i);
    };
    bool anyOnPalette = false;
    // Palette slots go first so that they form one unbroken range. With cells {2, -1, 0}, slots 0
    // and 2 share sub-mesh 0 and slot 1 becomes sub-mesh 1.
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        if (cellOf(slot) >= 0) {
            append(m_slots[slot], cellOf(slot));
            anyOnPalette = true;
        }
    if (anyOnPalette) m.subMeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size()), {}, {}});
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (cellOf(slot) >= 0) continue;
        const auto first = static_cast<std::uint32_t>(m.indices.size());
        append(m_slots[slot], -1);
        // Added even when the slot is empty, so the sub-meshes' numbers depend on the slots and
        // cells and not on what was drawn into them.
        m.subMeshes.push_back({first, static_cast<std::uint32_t>(m.indices.size()) - first, {}, {}});
    }
    weld(m);
    // Not tested here: it rests on the solids above being whole, so a new kind of part must also
    // be a closed one.
    m.closed = true;
    m.computeBounds();
    return m;
}

}  // namespace furrow
