// Three-component vector value type: positions and directions in the Z-up world.
// Operations keep single-precision storage; nothing here guards against zero-length vectors, whose
// normalised form is undefined.
#pragma once

#include <Vesk/Trig.h>

#include <cmath>

namespace Vesk
{

template <typename T> struct Vector3t
{
    T x{}, y{}, z{};

    constexpr Vector3t() = default;
    constexpr Vector3t(T x, T y, T z) : x(x), y(y), z(z) {}

    constexpr Vector3t operator+(const Vector3t& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3t operator-(const Vector3t& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3t operator-() const { return {-x, -y, -z}; }
    constexpr Vector3t operator*(T s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vector3t&) const = default;

    constexpr T Dot(const Vector3t& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3t Cross(const Vector3t& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    T Length() const { return std::sqrt(x * x + y * y + z * z); }

    // One reciprocal multiplied into each component, as the stored results expect.
    void Normalize()
    {
        T inverse = T(1) / Length();
        x *= inverse;
        y *= inverse;
        z *= inverse;
    }
    Vector3t Normalized() const
    {
        Vector3t copy = *this;
        copy.Normalize();
        return copy;
    }

    // Rotated about the axis by -angle in the right-hand sense (the transpose of Matrix4t::Rotation
    // about the normalised axis); the camera's angles are defined by this sense. The input's length
    // is restored afterwards, so rounding does not shrink repeated rotations.
    Vector3t Rotated(const Vector3t& axis, double angle) const
    {
        Vector3t n = axis.Normalized();
        T c = static_cast<T>(Vesk::Cos(angle));
        T s = static_cast<T>(Vesk::Sin(angle));
        T t = T(1) - c;
        Vector3t r{(c + t * n.x * n.x) * x + (t * n.x * n.y + s * n.z) * y + (t * n.x * n.z - s * n.y) * z,
                   (t * n.x * n.y - s * n.z) * x + (c + t * n.y * n.y) * y + (t * n.y * n.z + s * n.x) * z,
                   (t * n.x * n.z + s * n.y) * x + (t * n.y * n.z - s * n.x) * y + (c + t * n.z * n.z) * z};
        return r.Normalized() * Length();
    }
};

} // namespace Vesk
