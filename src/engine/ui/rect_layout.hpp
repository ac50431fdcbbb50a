#pragma once

#include <array>

#include "platform/components.hpp"
#include "platform/math.hpp"

namespace furrow {

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend Affine2 operator*(const Affine2& l, const Affine2& r) {
        return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
                l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
    }
    [[nodiscard]] float determinant() const { return a * d - b * c; }
    [[nodiscard]] Affine2 inverse() const;
    static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
};

// A rectangle in an element's own space: origin at its pivot, y up.
struct LocalRect {
    Vec2 min;
    Vec2 max;
    [[nodiscard]] Vec2 size() const { return max - min; }
    [[nodiscard]] bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A rectangle in screen pixels, origin top-left, y down.
struct ScreenRect {
    Vec2 min;
    Vec2 max;
    [[nodiscard]] Vec2 size() const { return max - min; }
    [[nodiscard]] bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an element sits in its parent: its own rectangle and the map from its space to the
// parent's.
struct RectPlacement {
    LocalRect rect;
    Affine2 toParent;
};

// Lays a rect out inside its parent's rectangle. Anchors are fractions of the parent, (0, 0) at
// its bottom-left; `size` is added to the span between the anchors (so with both anchors equal
// it is the size, and with anchors 0 and 1 and size zero the element fills its parent);
// `anchoredPosition` moves the pivot from its anchored place. The object's local rotation
// (about z) and scale turn and scale the element about its pivot.
[[nodiscard]] RectPlacement placeRect(const LocalRect& parent, const RectData& rect, Quat localRotation = {},
                                      Vec3 localScale = {1, 1, 1});

// Reference units to screen pixels for a canvas: the smaller of the width and height ratios, so
// the whole reference rectangle is on every screen and a wider or taller one gives more room on
// that side. Layouts put what must be seen within the reference size about the centre, and
// anchor the rest to the edges.
[[nodiscard]] float canvasScale(Vec2 screen, Vec2 reference);

// The map from a root canvas's space (reference units, y up, origin bottom-left) to screen
// pixels (origin top-left, y down), and the canvas's rectangle in its own space.
[[nodiscard]] Affine2 canvasToScreen(Vec2 screen, float scale);
[[nodiscard]] LocalRect canvasRect(Vec2 screen, float scale);

}  // namespace furrow
