#pragma once

#include <array>
#include <cmath>

#include "platform/math.hpp"

namespace furrow {

// Column-major 4x4 matrix, the layout GL takes. The world is left-handed (+z forward), and so is
// the camera space the projection expects: x right, y up, z into the screen.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float& at(int row, int col) { return m[index(row, col)]; }
    [[nodiscard]] float at(int row, int col) const { return m[index(row, col)]; }
    [[nodiscard]] const float* data() const { return m.data(); }
    [[nodiscard]] static std::size_t index(int row, int col) {
        return static_cast<std::size_t>(col) * 4 + static_cast<std::size_t>(row);
    }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }

    [[nodiscard]] Vec3 transformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    [[nodiscard]] Vec3 transformDirection(Vec3 d) const {
        return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
                at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
    }
    // Point through the full projective transform, divided by w.
    [[nodiscard]] Vec3 project(Vec3 p) const {
        const Vec3 v = transformPoint(p);
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        return std::abs(w) > 1e-12f ? v / w : v;
    }
    // Determinant of the upper 3x3: negative when the transform mirrors.
    [[nodiscard]] float det3() const {
        return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
               at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
               at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    }

    static Mat4 translation(Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 rotation(Quat q) {
        Mat4 r;
        const Vec3 x = q * Vec3::right();
        const Vec3 y = q * Vec3::up();
        const Vec3 z = q * Vec3::forward();
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        return r;
    }
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
        Mat4 r = rotation(q);
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) *= s.x;
            r.at(row, 1) *= s.y;
            r.at(row, 2) *= s.z;
        }
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    // World to camera space for a camera at `eye` turned by `q` (looking along its +z).
    static Mat4 view(Vec3 eye, Quat q) {
        const Vec3 x = q * Vec3::right();
        const Vec3 y = q * Vec3::up();
        const Vec3 z = q * Vec3::forward();
        Mat4 r;
        r.at(0, 0) = x.x, r.at(0, 1) = x.y, r.at(0, 2) = x.z, r.at(0, 3) = -dot(x, eye);
        r.at(1, 0) = y.x, r.at(1, 1) = y.y, r.at(1, 2) = y.z, r.at(1, 3) = -dot(y, eye);
        r.at(2, 0) = z.x, r.at(2, 1) = z.y, r.at(2, 2) = z.z, r.at(2, 3) = -dot(z, eye);
        return r;
    }
    // Vertical field of view in degrees; depth maps near..far to -1..1.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
        Mat4 r;
        r.m.fill(0.0f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
        r.at(3, 2) = 1.0f;
        return r;
    }
    // Box of camera space onto the unit cube; for the light's shadow view.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
        Mat4 r;
        r.at(0, 0) = 2.0f / (right - left);
        r.at(1, 1) = 2.0f / (top - bottom);
        r.at(2, 2) = 2.0f / (farZ - nearZ);
        r.at(0, 3) = -(right + left) / (right - left);
        r.at(1, 3) = -(top + bottom) / (top - bottom);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
    // Inverse-transpose of the upper 3x3, for normals under non-uniform scale; column-major.
    [[nodiscard]] std::array<float, 9> normalMatrix() const {
        const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
        const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
        const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        const float inv = std::abs(det) > 1e-20f ? 1.0f / det : 0.0f;
        // Cofactor matrix / det equals the inverse transpose.
        const float c00 = (e * i - f * h) * inv, c01 = -(d * i - f * g) * inv, c02 = (d * h - e * g) * inv;
        const float c10 = -(b * i - c * h) * inv, c11 = (a * i - c * g) * inv, c12 = -(a * h - b * g) * inv;
        const float c20 = (b * f - c * e) * inv, c21 = -(a * f - c * d) * inv, c22 = (a * e - b * d) * inv;
        return {c00, c10, c20, c01, c11, c21, c02, c12, c22};
    }
};

}  // namespace furrow
