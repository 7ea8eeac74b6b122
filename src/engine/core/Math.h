/*
 * Computes with plain float structs that are passed by value and own nothing, so a result is a new
 * value and only the compound operators and Encapsulate change an object in place. The larger
 * operations are built from the small operators: Distance and Lerp from subtraction and scaling,
 * Bounds from its two corners and back. Interpolation on the types lets the factor run past 0 to
 * 1, while math::Lerp clamps it.
 */
#pragma once
// Small value types shared by every engine module: vectors, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine
{

constexpr float DEG2RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float RAD2DEG = 180.0f / std::numbers::pi_v<float>;

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float p_x, float p_y) : x(p_x), y(p_y) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison of both floats, so sums that differ in the last bit are unequal;
    // math::Approximately is the tolerant test for single floats.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only an order matters: compare it with a squared radius, 25 for a
    // radius of 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const
    {
        float len = Length();
        // A vector of length 1e-5 or less gives zero instead of being divided by almost nothing,
        // so the result has length 1 or 0.
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from 0 to 10 with t = 1.5 gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    /// Rotates counter-clockwise by p_degrees.
    Vec2 Rotated(float p_degrees) const
    {
        // Turning (1, 0) by 90 degrees gives c = 0 and s = 1, hence (0, 1), up to float rounding.
        float c = std::cos(p_degrees * DEG2RAD), s = std::sin(p_degrees * DEG2RAD);
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 operator*(float s, Vec2 v)
{
    return v * s;
}

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float p_x, float p_y, float p_z = 0.0f) : x(p_x), y(p_y), z(p_z) {}
    // Implicit on purpose of use: a Vec2 can stand wherever a Vec3 is expected and gets z = 0. The
    // way back drops z and has to be spelled out with XY().
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Multiplies axis by axis; Transform::LossyScale combines the scales of a parent chain with
    // it.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

constexpr Vec3 operator*(float s, Vec3 v)
{
    return v * s;
}

/// Linear RGBA colour, each channel 0..1.
struct Color
{
    // A default colour is opaque white, which leaves the other operand of operator* unchanged.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB with an optional alpha.
    static constexpr Color Hex(std::uint32_t p_rgb, float p_alpha = 1.0f)
    {
        // Each channel is shifted down and masked to 8 bits: 0xFF8000 gives r = 1, g = 128/255
        // (about 0.502) and b = 0. Bits above the lowest 24 are ignored, so alpha comes from
        // p_alpha alone.
        return {((p_rgb >> 16) & 0xFF) / 255.0f, ((p_rgb >> 8) & 0xFF) / 255.0f, (p_rgb & 0xFF) / 255.0f,
                p_alpha};
    }
    static constexpr Color Lerp(Color p_a, Color p_b, float p_t)
    {
        // Alpha is blended like the other channels, and p_t is not clamped, so a factor outside 0
        // to 1 can leave the channel range.
        return {p_a.r + (p_b.r - p_a.r) * p_t, p_a.g + (p_b.g - p_a.g) * p_t, p_a.b + (p_b.b - p_a.b) * p_t,
                p_a.a + (p_b.a - p_a.a) * p_t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

/// Axis-aligned rectangle given by its lower-left corner and size.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const
    {
        // All four edges count as inside, so a point on the border shared by two adjoining
        // rectangles is in both.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Axis-aligned box in world space (centre and extents), as renderers and colliders report them.
struct Bounds
{
    Vec3 center;
    // Half the size on each axis, measured from the centre.
    Vec3 extents;

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2.0f; }
    static constexpr Bounds FromMinMax(Vec3 p_min, Vec3 p_max)
    {
        // Corners 2 and 6 on an axis give centre 4 and extent 2. p_min must not exceed p_max on
        // any axis, or that extent turns negative.
        return {(p_min + p_max) * 0.5f, (p_max - p_min) * 0.5f};
    }
    constexpr void Encapsulate(Vec3 p)
    {
        // Both corners are read before the box is rewritten. Centre 0 with extent 1, grown to take
        // in 5, has corners -1 and 5, so centre 2 and extent 3. A default Bounds is a point at the
        // origin, which stays included.
        Vec3 lo = Min(), hi = Max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = FromMinMax(lo, hi);
    }
};

namespace math
{
constexpr float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
constexpr float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
constexpr float InverseLerp(float a, float b, float v)
{
    // Also works for a falling range: a = 10, b = 0, v = 7.5 gives 0.25. Equal ends return 0
    // instead of dividing by zero.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float current, float target, float maxDelta)
{
    // Landing on the target when it is within reach prevents overshoot: 9.8 towards 10 with a step
    // of 0.5 gives 10, not 10.3.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b)
{
    // The tolerance grows with the larger magnitude, about 0.001 around 1000. The tiny floor keeps
    // it above zero, since the strict comparison would otherwise call 0 and 0 different.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8.0f);
}
} // namespace math

} // namespace engine
