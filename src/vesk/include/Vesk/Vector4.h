// Four-component vector value type: homogeneous points for Matrix4t, RGBA texels of volumes.
// A plain value: no normalisation or swizzles, since nothing needs them in four dimensions.
#pragma once

namespace Vesk
{

template <typename T> struct Vector4t
{
    T x{}, y{}, z{}, w{};

    constexpr Vector4t() = default;
    constexpr Vector4t(T x, T y, T z, T w) : x(x), y(y), z(z), w(w) {}

    constexpr Vector4t operator+(const Vector4t& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4t operator-(const Vector4t& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4t operator*(T s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4t&) const = default;
};

} // namespace Vesk
