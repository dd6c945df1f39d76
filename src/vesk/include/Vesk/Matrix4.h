// 4x4 matrix value type and the transforms effects build their world, view and projection from.
//
// Column vectors: element (row r, column c) is m[4c + r], points transform as p' = M * p, so A * B
// applies B first (model = T * R * S, view-projection = P * V). The 16 floats in memory order are
// what shaders receive. Views and projections are left-handed with depth 0 at the near plane and 1
// at the far plane. Nothing here checks its input: degenerate axes, planes or angles give
// undefined results.
#pragma once

#include <Vesk/Trig.h>
#include <Vesk/Vector3.h>
#include <Vesk/Vector4.h>

#include <cmath>
#include <limits>

namespace Vesk
{

template <typename T> struct Matrix4t
{
    T m[16]{};

    T& operator()(int row, int column) { return m[4 * column + row]; }
    T operator()(int row, int column) const { return m[4 * column + row]; }

    static const Matrix4t& Identity()
    {
        static const Matrix4t identity = Scaling(1, 1, 1);
        return identity;
    }

    Matrix4t operator*(const Matrix4t& b) const
    {
        Matrix4t c;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
            {
                T sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += (*this)(row, k) * b(k, column);
                c(row, column) = sum;
            }
        return c;
    }

    Vector4t<T> Transform(const Vector4t<T>& v) const
    {
        auto row = [&](int r) { return m[r] * v.x + m[4 + r] * v.y + m[8 + r] * v.z + m[12 + r] * v.w; };
        return {row(0), row(1), row(2), row(3)};
    }

    static Matrix4t Translation(T x, T y, T z)
    {
        Matrix4t t = Identity();
        t.m[12] = x;
        t.m[13] = y;
        t.m[14] = z;
        return t;
    }

    static Matrix4t Scaling(T x, T y, T z)
    {
        Matrix4t s;
        s.m[0] = x;
        s.m[5] = y;
        s.m[10] = z;
        s.m[15] = 1;
        return s;
    }

    // Right-hand rotation by angle (radians) about (x, y, z) for a unit axis. The axis is used as
    // given, not normalised: callers pass non-unit axes on purpose and rely on the skewed result.
    static Matrix4t Rotation(T x, T y, T z, T angle)
    {
        if (angle == 0)
            return Identity();
        T c = Vesk::Cos(angle), s = Vesk::Sin(angle);
        if (x == 1 && y == 0 && z == 0)
            return FromRows3({1, 0, 0}, {0, c, -s}, {0, s, c});
        if (x == 0 && y == 1 && z == 0)
            return FromRows3({c, 0, s}, {0, 1, 0}, {-s, 0, c});
        if (x == 0 && y == 0 && z == 1)
            return FromRows3({c, -s, 0}, {s, c, 0}, {0, 0, 1});
        return AxisRotation({x, y, z}, c, s);
    }

    // Turns direction a into direction b when both are unit vectors. The cosine term is the plain
    // dot product (not divided by the lengths) while the sine term is; callers pass unit vectors.
    // Parallel directions have no axis of their own: the same direction is the identity, the
    // opposite one a half turn about some axis perpendicular to a.
    static Matrix4t RotationBetween(const Vector3t<T>& a, const Vector3t<T>& b)
    {
        Vector3t<T> axis = a.Cross(b);
        T axisLength = axis.Length();
        if (!(axisLength > std::numeric_limits<T>::min()))
            return a.Dot(b) >= 0 ? Identity() : AxisRotation(AnyPerpendicular(a), T(-1), T(0));
        T sine = axisLength / (a.Length() * b.Length());
        return AxisRotation(axis * (T(1) / axisLength), a.Dot(b), sine);
    }

    static Matrix4t LookAt(const Vector3t<T>& eye, const Vector3t<T>& target, const Vector3t<T>& up)
    {
        Vector3t<T> f = (target - eye).Normalized();
        Vector3t<T> s = up.Cross(f).Normalized();
        Vector3t<T> u = f.Cross(s).Normalized();
        Matrix4t v = FromRows3(s, u, f);
        v.m[12] = -s.Dot(eye);
        v.m[13] = -u.Dot(eye);
        v.m[14] = -f.Dot(eye);
        return v;
    }

    // Vertical field of view in radians; clip w is view z.
    static Matrix4t Perspective(T fovY, T aspect, T zNear, T zFar)
    {
        Matrix4t p = Identity();
        T y = T(1) / Vesk::Tan(fovY / 2);
        p.m[0] = y / aspect;
        p.m[5] = y;
        p.m[10] = -zFar / (zNear - zFar);
        p.m[11] = 1;
        p.m[14] = zNear * zFar / (zNear - zFar);
        p.m[15] = 0;
        return p;
    }

private:
    static Matrix4t FromRows3(const Vector3t<T>& r0, const Vector3t<T>& r1, const Vector3t<T>& r2)
    {
        Matrix4t a = Identity();
        const Vector3t<T>* rows[3] = {&r0, &r1, &r2};
        for (int r = 0; r < 3; ++r)
        {
            a.m[r] = rows[r]->x;
            a.m[4 + r] = rows[r]->y;
            a.m[8 + r] = rows[r]->z;
        }
        return a;
    }

    // A unit vector perpendicular to v: v crossed with the coordinate axis it leans on least.
    static Vector3t<T> AnyPerpendicular(const Vector3t<T>& v)
    {
        T ax = std::abs(v.x), ay = std::abs(v.y), az = std::abs(v.z);
        Vector3t<T> other = ax <= ay && ax <= az ? Vector3t<T>(1, 0, 0)
                            : ay <= az           ? Vector3t<T>(0, 1, 0)
                                                 : Vector3t<T>(0, 0, 1);
        return v.Cross(other).Normalized();
    }

    static Matrix4t AxisRotation(const Vector3t<T>& n, T c, T s)
    {
        T t = 1 - c;
        T x = n.x, y = n.y, z = n.z;
        return FromRows3({c + t * x * x, t * x * y - s * z, t * x * z + s * y},
                         {t * x * y + s * z, c + t * y * y, t * y * z - s * x},
                         {t * x * z - s * y, t * y * z + s * x, c + t * z * z});
    }
};

} // namespace Vesk
