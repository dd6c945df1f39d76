// Two-component vector value type: texture coordinates, screen positions and (as Vector2t<int>) sizes.
#pragma once

namespace Vesk
{

template <typename T> struct Vector2t
{
    T x{}, y{};

    constexpr Vector2t() = default;
    constexpr Vector2t(T x, T y) : x(x), y(y) {}

    constexpr Vector2t operator+(const Vector2t& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2t operator-(const Vector2t& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2t operator*(T s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2t&) const = default;
};

} // namespace Vesk
