// What a camera can see, as the six planes of its view-projection (Direct3D depth, 0 to 1), so that
// an effect can skip a draw whose geometry lies wholly outside the picture: the picture is the
// same, the rasterizer is spared the vertices.
//
// Conservative by design: a sphere is tested against each plane alone, so a few spheres near the
// frustum's corners pass though nothing of them shows.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>

struct BoundingSphere
{
    Vesk::Vector3t<float> centre;
    float radius = 0;
};

// The sphere around the box of the points (position first in each element of `stride` bytes).
BoundingSphere SphereAround(const void* points, int count, int stride);

// The sphere carried by a transform; a scaling transform grows the radius by its largest axis.
BoundingSphere Transformed(const Vesk::Matrix4t<float>& transform, const BoundingSphere& sphere);

class ViewFrustum
{
public:
    explicit ViewFrustum(const Vesk::Matrix4t<float>& viewProj);

    bool Touches(const BoundingSphere& sphere) const;

private:
    Vesk::Vector4t<float> planes[6]; // unit normals in x, y, z; inside where n . p + w >= 0
};

// What the shared camera sees this frame.
ViewFrustum SharedCameraView();

// Copies the items whose sphere (sphereOf(item)) touches the view, in their order, to the front of
// `visible`, and returns how many. `visible` must hold as many items as `items`: it keeps that
// count, so an instance buffer made from it is rewritten in place and drawn with the returned count.
template <class T, int N, class SphereOf>
int GatherVisible(const ViewFrustum& view, const Vesk::Array<T, N>& items, Vesk::Array<T, N>& visible,
                  SphereOf sphereOf)
{
    int kept = 0;
    for (int i = 0; i < items.Count() && kept < visible.Count(); ++i)
        if (view.Touches(sphereOf(items[i])))
            visible[kept++] = items[i];
    return kept;
}
