/*
 * Supplies the vector, quaternion and colour values, copied freely, from which object poses and
 * turns are computed. Angles enter in degrees: axisAngle converts them, euler chains three such
 * turns, and lookRotation goes from two directions through a matrix to a quaternion, which is then
 * multiplied with a Vec3 to turn it. Products are not rescaled, so code that accumulates turns has
 * to call normalized(). Input of almost no length gives a zero vector or the identity instead of a
 * division by zero.
 */
#pragma once

#include <cmath>

namespace furrow {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    constexpr Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    // Exact comparison without tolerance: values reached by different arithmetic may differ in the
    // last bit.
    friend constexpr bool operator==(Vec3, Vec3) = default;
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
// The result has length 1 or is exactly zero, which lets a caller detect a missing direction
// afterwards, as lookRotation does.
inline Vec3 normalize(Vec3 a) {
    const float l = length(a);
    return l > 1e-12f ? a / l : Vec3{};
}
inline float distance(Vec3 a, Vec3 b) { return length(a - b); }

// Axes: +x right, +y up, +z forward (the renderer maps +x to the right of the screen).
// Unit quaternion; rotations follow the right-hand rule about their axis.
struct Quat {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Quat identity() { return {}; }
    // The axis may have any length except zero, which would leave a quaternion that is not of unit
    // length. 90 degrees about up gives h = 45 degrees and (0.707, 0, 0.707, 0), which turns +z to
    // +x.
    static Quat axisAngle(Vec3 axis, float degrees) {
        const Vec3 n = normalize(axis);
        const float h = degrees * kDegToRad * 0.5f;
        const float s = std::sin(h);
        return {std::cos(h), n.x * s, n.y * s, n.z * s};
    }
    // Yaw about y, then pitch about x, then roll about z, all in degrees (applied z, x, y).
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return axisAngle(Vec3::up(), yDeg) * axisAngle(Vec3::right(), xDeg) * axisAngle(Vec3::forward(), zDeg);
    }
    // Rotation whose +z axis points along forward and whose +y leans towards up.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    // The right-hand factor acts first, so swapping the operands generally changes the rotation.
    friend constexpr Quat operator*(Quat a, Quat b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
    // Equals q * v * conjugate(q) with fewer multiplications, but only for a unit q.
    friend constexpr Vec3 operator*(Quat q, Vec3 v) {
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = 2.0f * cross(u, v);
        return v + q.w * t + cross(u, t);
    }
    // The inverse rotation, provided the quaternion has unit length.
    [[nodiscard]] constexpr Quat conjugate() const { return {w, -x, -y, -z}; }
    [[nodiscard]] Quat normalized() const {
        const float l = std::sqrt(w * w + x * x + y * y + z * z);
        return l > 1e-12f ? Quat{w / l, x / l, y / l, z / l} : Quat{};
    }
    friend constexpr bool operator==(Quat, Quat) = default;
};

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalize(forward);
    if (dot(f, f) < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    // With the default up, f = (0, 1, 0) gives r = (-1, 0, 0) and u = (0, 0, 1).
    if (dot(r, r) < 1e-12f) r = cross(Vec3::forward(), f);  // forward parallel to up
    r = normalize(r);
    // Already of unit length, since f and r are perpendicular units.
    const Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Here s is four times w. The other branches take the largest diagonal entry instead, which
    // keeps the divisor s well away from zero.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        // Looking along -z has the diagonal -1, 1, -1: s is 4 and q is (0, 0, 1, 0), a half turn
        // about y.
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.normalized();
}

// Opaque white unless set; components are not clamped.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace furrow
