/*
 * Builds bounding spheres from strided points, carries them through transforms, and tests them
 * against clip planes taken from a view-projection matrix. SharedCameraView makes the frustum from
 * the shared camera as it stands when called.
 */
#include "effects/common/ViewFrustum.h"

#include <Vesk/Camera.h>

#include <algorithm>
#include <cstring>

BoundingSphere SphereAround(const void* points, int count, int stride)
{
    // No points give a zero-radius sphere at the default centre.
    if (count <= 0)
        return {};
    auto at = [&](int i)
    {
        Vesk::Vector3t<float> p;
        std::memcpy(&p, static_cast<const unsigned char*>(points) + static_cast<long>(i) * stride, sizeof p);
        return p;
    };
    // The centre is the middle of the points' box and the radius reaches the farthest point.
    // Points (0,0,0), (2,0,0) and (0,2,0) give centre (1,1,0) and radius about 1.414. This is not
    // always the smallest sphere.
    Vesk::Vector3t<float> lo = at(0), hi = lo;
    for (int i = 1; i < count; ++i)
    {
        const Vesk::Vector3t<float> p = at(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vesk::Vector3t<float> centre = (lo + hi) * 0.5f;
    float radius = 0;
    for (int i = 0; i < count; ++i)
        radius = std::max(radius, (at(i) - centre).Length());
    return {centre, radius};
}

BoundingSphere Transformed(const Vesk::Matrix4t<float>& transform, const BoundingSphere& sphere)
{
    const Vesk::Vector4t<float> c =
        transform.Transform({sphere.centre.x, sphere.centre.y, sphere.centre.z, 1});
    // The radius is scaled by the longest of the three axis vectors, so scaling one axis by 2
    // doubles the radius even if the others stay 1.
    float scale = 0;
    for (int column = 0; column < 3; ++column)
    {
        const float* m = transform.m + 4 * column;
        scale = std::max(scale, Vesk::Vector3t<float>(m[0], m[1], m[2]).Length());
    }
    return {{c.x, c.y, c.z}, sphere.radius * scale};
}

ViewFrustum::ViewFrustum(const Vesk::Matrix4t<float>& viewProj)
{
    // Clip = M * p, so each clip coordinate is one row of M dotted with p, and each plane is a sum
    // of rows.
    auto row = [&](int r)
    { return Vesk::Vector4t<float>(viewProj(r, 0), viewProj(r, 1), viewProj(r, 2), viewProj(r, 3)); };
    auto plus = [](const Vesk::Vector4t<float>& a, const Vesk::Vector4t<float>& b, float sign)
    { return Vesk::Vector4t<float>(a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w); };
    const Vesk::Vector4t<float> w = row(3);
    // Inside: -w <= x <= w, -w <= y <= w, 0 <= z <= w.
    planes[0] = plus(w, row(0), 1);
    planes[1] = plus(w, row(0), -1);
    planes[2] = plus(w, row(1), 1);
    planes[3] = plus(w, row(1), -1);
    planes[4] = row(2);
    planes[5] = plus(w, row(2), -1);
    for (Vesk::Vector4t<float>& plane : planes)
    {
        // After normalising, n . p + w is a true distance, so it can be compared with the sphere's
        // radius.
        const float length = Vesk::Vector3t<float>(plane.x, plane.y, plane.z).Length();
        plane = {plane.x / length, plane.y / length, plane.z / length, plane.w / length};
    }
}

bool ViewFrustum::Touches(const BoundingSphere& sphere) const
{
    for (const Vesk::Vector4t<float>& plane : planes)
        if (plane.x * sphere.centre.x + plane.y * sphere.centre.y + plane.z * sphere.centre.z + plane.w <
            -sphere.radius)
            return false;
    return true;
}

ViewFrustum SharedCameraView()
{
    return ViewFrustum(Vesk::sharedCamera.Projection() * Vesk::sharedCamera.View());
}
