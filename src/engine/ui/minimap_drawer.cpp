/*
 * Draws a top-down map centred on the first active vehicle, as flat quads appended to the output
 * list. drawMinimap builds one MapPainter round that vehicle's position and paints back to front:
 * marks, route lines, route dots, the next place, the vehicle's arrow, the frame. The painter
 * works in the element's own space and applies the node's screen transform only as it writes a
 * quad. Polygons are clipped to a slightly inset box, but dots are not, so the code placing a dot
 * must first test or pin its position.
 */
#include "engine/ui/minimap_drawer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.hpp"

namespace furrow {

namespace {

using Polygon = std::vector<Vec2>;

// A vector too short to have a direction gives (0, 1), so a line between two equal points divides
// by nothing near zero.
Vec2 unit(Vec2 v) {
    const float l = std::hypot(v.x, v.y);
    return l > 1e-6f ? Vec2{v.x / l, v.y / l} : Vec2{0, 1};
}

// The part of a convex polygon inside the box from lo to hi, one side of the box at a time.
Polygon clipToBox(Polygon poly, Vec2 lo, Vec2 hi) {
    // Sides run low x, high x, low y, high y, each cutting what the one before left. The loop ends
    // early once nothing remains.
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
        const bool alongX = side < 2;
        const bool low = side % 2 == 0;
        const float limit = alongX ? (low ? lo.x : hi.x) : (low ? lo.y : hi.y);
        // Positive inside the box.
        const auto inside = [&](Vec2 p) { return (low ? 1.0f : -1.0f) * ((alongX ? p.x : p.y) - limit); };
        Polygon kept;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i];
            const Vec2 b = poly[(i + 1) % poly.size()];
            const float da = inside(a);
            const float db = inside(b);
            if (da >= 0.0f) kept.push_back(a);
            // The edge crosses the side here. With da = 3 and db = -1 the new corner lies 3/4 of
            // the way from a to b. The signs differ, so da - db cannot be zero.
            if ((da >= 0.0f) != (db >= 0.0f)) kept.push_back(a + (b - a) * (da / (da - db)));
        }
        poly = std::move(kept);
    }
    return poly;
}

class MapPainter {
public:
    // Half the element's shorter side shows `range` world units, with the range held to at least
    // 1. On a 200 by 200 element a range of 50 gives a scale of 100 / 50 = 2, and the inset is 4.
    MapPainter(const UiNode& node, const MinimapData& map, Vec3 centre, TextureId dot, QuadList& out)
        : m_node(node),
          m_centre(centre),
          m_dot(dot),
          m_out(out),
          m_mid((node.rect.min + node.rect.max) * 0.5f),
          m_scale(std::min(node.rect.size().x, node.rect.size().y) * 0.5f / std::max(map.range, 1.0f)),
          m_inset(std::min(node.rect.size().x, node.rect.size().y) * 0.02f),
          m_lo(node.rect.min + Vec2{m_inset, m_inset}),
          m_hi(node.rect.max - Vec2{m_inset, m_inset}) {}

    // A world point on the map, in the element's space (y up is north).
    [[nodiscard]] Vec2 at(Vec3 p) const { return m_mid + Vec2{p.x - m_centre.x, p.z - m_centre.z} * m_scale; }
    [[nodiscard]] float size() const { return std::min(m_node.rect.size().x, m_node.rect.size().y); }
    // With a dot's radius as the margin, this holds only if the whole dot lies in the inset box.
    [[nodiscard]] bool inside(Vec2 p, float margin) const {
        return p.x >= m_lo.x + margin && p.x <= m_hi.x - margin && p.y >= m_lo.y + margin && p.y <= m_hi.y - margin;
    }
    // The point moved in towards the centre until it is `margin` inside the map.
    [[nodiscard]] Vec2 pinned(Vec2 p, float margin) const {
        const Vec2 d = p - m_mid;
        const Vec2 room = (m_hi - m_lo) * 0.5f - Vec2{margin, margin};
        // One factor for both axes keeps the direction from the centre. With room 90 each way and
        // d = (180, 45), t is min(1, 0.5, 2) = 0.5 and the offset becomes (90, 22.5). An axis with
        // almost no offset sets no limit.
        const float t = std::min({1.0f, std::abs(d.x) > 1e-6f ? room.x / std::abs(d.x) : 1.0f,
                                  std::abs(d.y) > 1e-6f ? room.y / std::abs(d.y) : 1.0f});
        return m_mid + d * t;
    }

    void fill(Polygon poly, Color color) {
        poly = clipToBox(std::move(poly), m_lo, m_hi);
        // A fan of triangles from the first corner, each written as a quad with its last corner
        // doubled. The test k + 1 < size also copes with an empty polygon, where size - 1 would
        // wrap round.
        for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
            Quad2D q;
            const Vec2 c = screen(poly[k + 1]);
            q.corners = {screen(poly[0]), screen(poly[k]), c, c};
            q.color = color;
            m_out.push_back(q);
        }
    }
    // The segment becomes a thin rectangle, half the width to each side, so fill() cuts it off at
    // the edge of the map.
    void line(Vec2 a, Vec2 b, float width, Color color) {
        const Vec2 d = unit(b - a);
        const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f);
        fill({a + n, b + n, b - n, a - n}, color);
    }
    void dot(Vec2 p, float radius, Color color) {
        Quad2D q = quadBetween(p - Vec2{radius, radius}, p + Vec2{radius, radius}, color);
        q.texture = m_dot;
        m_out.push_back(q);
    }
    // The bars are as wide as the inset, so they lie in the strip that fill() leaves clear.
    void frame(Color color) {
        const Vec2 lo = m_node.rect.min;
        const Vec2 hi = m_node.rect.max;
        const float w = m_inset;
        for (const auto& [a, b] : {std::pair{lo, Vec2{hi.x, lo.y + w}}, std::pair{Vec2{lo.x, hi.y - w}, hi},
                                   std::pair{lo, Vec2{lo.x + w, hi.y}}, std::pair{Vec2{hi.x - w, lo.y}, hi}})
            m_out.push_back(quadBetween(a, b, color));
    }

private:
    [[nodiscard]] Vec2 screen(Vec2 p) const { return m_node.toScreen.apply(p); }
    [[nodiscard]] Quad2D quadBetween(Vec2 lo, Vec2 hi, Color color) const {
        Quad2D q;
        // Top-left, top-right, bottom-right, bottom-left with y up, the same order as
        // UiNode::corners().
        q.corners = {screen({lo.x, hi.y}), screen(hi), screen({hi.x, lo.y}), screen(lo)};
        q.color = color;
        return q;
    }

    // Held by reference, like the output list, so the painter must not outlive either.
    const UiNode& m_node;
    Vec3 m_centre;
    TextureId m_dot;
    QuadList& m_out;
    Vec2 m_mid;
    float m_scale;
    // Must stay declared before m_lo and m_hi: members are initialised in declaration order, and
    // both read it.
    float m_inset;
    Vec2 m_lo;
    Vec2 m_hi;
};

// The object's first box collider seen from above, or nothing.
Polygon footprint(World& world, ObjectId id, const MapPainter& painter) {
    const Components* c = world.readComponents(id);
    if (c == nullptr || c->colliders.empty() || c->colliders.front().shape != ColliderShape::Box) return {};
    const ColliderData& box = c->colliders.front();
    const Quat turn = world.rotation(id);
    const Vec3 at = world.position(id);
    Polygon corners;
    // The signs go round the box in order, as the clipping and the fan need; swapping two would
    // cross the outline. Height is dropped by at().
    for (const auto& [sx, sz] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        corners.push_back(
            painter.at(at + turn * (box.center + Vec3{sx * box.size.x * 0.5f, 0, sz * box.size.z * 0.5f})));
    return corners;
}

}  // namespace

void drawMinimap(World& world, const UiNode& node, const MinimapData& map, TextureId dot, QuadList& out) {
    ObjectId vehicle;
    for (const SceneObject& v : map.vehicles)
        if (v.activeInHierarchy()) {
            vehicle = v.id();
            break;
        }
    // Without a living vehicle there is no centre, so nothing is drawn, not even the frame.
    if (!world.alive(vehicle)) return;
    MapPainter painter(node, map, world.position(vehicle), dot, out);
    const float size = painter.size();
    const float placeDot = size * 0.035f;

    for (const MinimapMark& mark : map.marks)
        for (const ObjectId id : world.findAllWithTag(mark.tag)) {
            // An area mark without a box collider falls back to a dot. A footprint wholly off the
            // map is still not empty here, so it is clipped away without leaving a dot.
            Polygon area = mark.area ? footprint(world, id, painter) : Polygon{};
            if (!area.empty()) {
                painter.fill(std::move(area), mark.color);
                continue;
            }
            const Vec2 p = painter.at(world.position(id));
            if (painter.inside(p, placeDot)) painter.dot(p, placeDot, mark.color);
        }

    // The way ahead: from the vehicle to the next place, then on along the route.
    std::vector<Vec2> ahead;
    const bool hasNext = map.next.activeInHierarchy();
    if (hasNext) ahead.push_back(painter.at(world.position(map.next.id())));
    const ObjectId route = world.find(map.route);
    bool lit = false;
    // Children before the first active one are left out; from there on they count even when
    // inactive. With A off, B on, C off and B as the next place, `ahead` becomes B, C: B is
    // already at the front and is not added twice.
    for (int k = 0; k < world.childCount(route); ++k) {
        const ObjectId id = world.child(route, k);
        lit = lit || world.activeInHierarchy(id);
        if (lit && !world.markedForDestroy(id) && id != map.next.id()) ahead.push_back(painter.at(world.position(id)));
    }
    const Vec2 here = painter.at(world.position(vehicle));
    for (std::size_t k = 0; k < ahead.size(); ++k)
        painter.line(k == 0 ? here : ahead[k - 1], ahead[k], size * (k == 0 ? 0.012f : 0.02f), map.routeColor);
    // The next place is skipped here because it gets its own marker below.
    for (std::size_t k = hasNext ? 1 : 0; k < ahead.size(); ++k)
        if (painter.inside(ahead[k], placeDot)) painter.dot(ahead[k], placeDot, map.routeColor);
    if (hasNext) {
        const float r = size * 0.055f;
        // Pinned rather than dropped, so a next place beyond the range still shows its direction
        // at the edge. The dark disc reaches 0.25 r, about 0.014 of the size, past the box, which
        // is less than the 0.02 inset.
        const Vec2 next = painter.pinned(ahead.front(), r);
        painter.dot(next, r * 1.25f, {0, 0, 0, 0.6f});
        painter.dot(next, r, map.nextColor);
    }

    // The vehicle: an arrowhead along its heading, on a dark one a little larger.
    const Vec3 f = world.rotation(vehicle) * Vec3::forward();
    const Vec2 d = unit({f.x, f.z});
    const Vec2 side{d.y, -d.x};
    // The shape is notched, not convex, but a fan from its tip still covers it. It sits at the
    // map's centre and reaches under a tenth of the size, so clipping never changes it.
    for (const auto& [grow, color] : {std::pair{1.35f, Color{0, 0, 0, 0.7f}}, std::pair{1.0f, map.vehicleColor}}) {
        const float s = size * 0.06f * grow;
        painter.fill({here + d * (s * 1.1f), here - d * (s * 0.6f) + side * (s * 0.55f), here - d * (s * 0.25f),
                      here - d * (s * 0.6f) - side * (s * 0.55f)},
                     color);
    }
    painter.frame({1, 1, 1, 0.7f});
}

}  // namespace furrow
