// Vector and matrix arithmetic for the generators.
//
// Matrices use the demo's storage convention (element (r, c) at m[4c + r], column vectors, T·R·S), so
// a matrix built here can be written into a model file unchanged. Does not try to match the
// demo's rounding: the builder only needs geometry, not bit-exact transforms.
#pragma once

#include <cmath>

namespace media
{

constexpr float kPi = 3.14159265358979f;

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(float s, Vec3 a)
{
    return a * s;
}
inline Vec3& operator+=(Vec3& a, Vec3 b)
{
    return a = a + b;
}
inline float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a)
{
    return std::sqrt(Dot(a, a));
}
inline Vec3 Normalized(Vec3 a)
{
    float len = Length(a);
    return len > 0 ? a * (1.0f / len) : Vec3{0, 0, 1};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t)
{
    return a + (b - a) * t;
}

// Any unit vector perpendicular to n.
inline Vec3 Perpendicular(Vec3 n)
{
    Vec3 helper = std::fabs(n.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    return Normalized(Cross(helper, n));
}

struct Mat4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Translation(Vec3 t)
    {
        Mat4 r;
        r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
        return r;
    }
    static Mat4 Scaling(Vec3 s)
    {
        Mat4 r;
        r.m[0] = s.x, r.m[5] = s.y, r.m[10] = s.z;
        return r;
    }
    static Mat4 Scaling(float s) { return Scaling({s, s, s}); }
    // Right-hand rotation about a unit axis.
    static Mat4 Rotation(Vec3 axis, float angle)
    {
        Vec3 n = Normalized(axis);
        float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
        Mat4 r;
        r.Set(0, 0, c + t * n.x * n.x), r.Set(0, 1, t * n.x * n.y - s * n.z),
            r.Set(0, 2, t * n.x * n.z + s * n.y);
        r.Set(1, 0, t * n.x * n.y + s * n.z), r.Set(1, 1, c + t * n.y * n.y),
            r.Set(1, 2, t * n.y * n.z - s * n.x);
        r.Set(2, 0, t * n.x * n.z - s * n.y), r.Set(2, 1, t * n.y * n.z + s * n.x),
            r.Set(2, 2, c + t * n.z * n.z);
        return r;
    }
    // The frame whose columns are the given axes, placed at origin.
    static Mat4 Frame(Vec3 xAxis, Vec3 yAxis, Vec3 zAxis, Vec3 origin)
    {
        Mat4 r;
        const Vec3 cols[4] = {xAxis, yAxis, zAxis, origin};
        for (int c = 0; c < 4; ++c)
            r.Set(0, c, cols[c].x), r.Set(1, c, cols[c].y), r.Set(2, c, cols[c].z);
        return r;
    }

    void Set(int row, int col, float v) { m[4 * col + row] = v; }
    float Get(int row, int col) const { return m[4 * col + row]; }

    Vec3 Point(Vec3 p) const
    {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vec3 Direction(Vec3 d) const
    {
        return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z};
    }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.Get(row, k) * b.Get(k, col);
            r.Set(row, col, sum);
        }
    return r;
}

} // namespace media
