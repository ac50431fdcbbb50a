/*
 * Works out where UI rectangles sit: placeRect puts an element inside its parent, and the canvas
 * functions map reference units to screen pixels. Chaining the resulting maps from the canvas down
 * gives an element's place on screen, and the inverse takes a screen point back.
 */
#include "engine/ui/rect_layout.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

Affine2 Affine2::inverse() const {
    const float det = determinant();
    // A flattened map has no inverse; the zero map returned sends every point to the origin.
    if (std::abs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

RectPlacement placeRect(const LocalRect& parent, const RectData& r, Quat localRotation, Vec3 localScale) {
    const Vec2 span = parent.size();
    const Vec2 anchorMin{parent.min.x + span.x * r.anchorMin.x, parent.min.y + span.y * r.anchorMin.y};
    const Vec2 anchorMax{parent.min.x + span.x * r.anchorMax.x, parent.min.y + span.y * r.anchorMax.y};
    // With a parent from 0 to 200, anchors 0.25 and 0.75, size 20 and pivot 0.5, the width is 100
    // + 20 = 120, the pivot lands at 100 and the rect runs from -60 to 60.
    const Vec2 size = anchorMax - anchorMin + r.size;
    const Vec2 pivotAt{anchorMin.x + (anchorMax.x - anchorMin.x) * r.pivot.x + r.anchoredPosition.x,
                       anchorMin.y + (anchorMax.y - anchorMin.y) * r.pivot.y + r.anchoredPosition.y};
    RectPlacement p;
    p.rect.min = {-r.pivot.x * size.x, -r.pivot.y * size.y};
    p.rect.max = {(1.0f - r.pivot.x) * size.x, (1.0f - r.pivot.y) * size.y};
    // Turn about z only: where the rotated x axis points in the plane.
    const Vec3 x = localRotation * Vec3::right();
    const float angle = std::atan2(x.y, x.x);
    const float cs = std::cos(angle), sn = std::sin(angle);
    p.toParent = {cs * localScale.x, sn * localScale.x, -sn * localScale.y, cs * localScale.y, pivotAt.x, pivotAt.y};
    return p;
}

float canvasScale(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

Affine2 canvasToScreen(Vec2 screen, float scale) { return {scale, 0, 0, -scale, 0, screen.y}; }

LocalRect canvasRect(Vec2 screen, float scale) { return {{0, 0}, {screen.x / scale, screen.y / scale}}; }

}  // namespace furrow
