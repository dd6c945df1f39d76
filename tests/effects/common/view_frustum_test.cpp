// Which spheres a camera can see: a draw is skipped only when its sphere lies wholly outside.
#include "effects/common/ViewFrustum.h"

#include <Vesk/Camera.h>

#include <gtest/gtest.h>

namespace
{
using V3 = Vesk::Vector3t<float>;

TEST(ViewFrustum, SkipsOnlySpheresWhollyOutsideTheView)
{
    // At the origin looking along +X, 90 degrees high and wide, near 1, far 1000.
    Vesk::Camera camera;
    camera.fov = 90;
    camera.aspect = 1;
    camera.zFar = 1000;
    const ViewFrustum view(camera.Projection() * camera.View());
    // With a 90-degree view the side planes run at 45 degrees. A centre at y = 120, x = 100 lies
    // 20/√2, about 14.1, outside, so radius 5 misses and 20 touches; at z = ±110 the distance is
    // about 7.07, between 5 and 10. Near 1: a centre at -10 with radius 12 reaches +2. Far 1000:
    // 1010 with radius 5 misses, and with 15 it touches.
    const struct
    {
        const char* where;
        BoundingSphere sphere;
        bool touches;
    } cases[] = {
        {"straight ahead", {V3(100, 0, 0), 5}, true},
        {"behind the eye", {V3(-100, 0, 0), 5}, false},
        {"behind, but reaching past the near plane", {V3(-10, 0, 0), 12}, true},
        {"off to the left", {V3(100, 120, 0), 5}, false},
        {"off to the left, its edge inside", {V3(100, 120, 0), 20}, true},
        {"above", {V3(100, 0, 110), 5}, false},
        {"below, its edge inside", {V3(100, 0, -110), 10}, true},
        {"beyond the far plane", {V3(1010, 0, 0), 5}, false},
        {"around the far plane", {V3(1010, 0, 0), 15}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view.Touches(c.sphere), c.touches) << c.where;
}

TEST(ViewFrustum, SpheresAroundPointsAndCarriedByTransforms)
{
    const V3 points[4] = {V3(0, 0, 0), V3(4, 0, 0), V3(0, 2, 0), V3(0, 0, -6)};
    // The last argument is the stride in bytes. The centre (2, 1, -3) is the middle of the points'
    // box, not their mean (1, 0.5, -1.5), and each of the four points lies √14 from it.
    const BoundingSphere around = SphereAround(points, 4, sizeof(V3));
    EXPECT_EQ(around.centre, V3(2, 1, -3));
    EXPECT_FLOAT_EQ(around.radius, (V3(0, 0, -6) - V3(2, 1, -3)).Length());

    const auto turned =
        Vesk::Matrix4t<float>::Translation(10, 0, 0) * Vesk::Matrix4t<float>::Rotation(0, 0, 1, 1.5f);
    // A turn about Z leaves (0, 0, 5) where it is, so only the translation moves the centre, and
    // the radius is kept. A scaling by (1, 4, 2) multiplies the radius by its largest factor: 3 ×
    // 4 = 12.
    const BoundingSphere carried = Transformed(turned, {V3(0, 0, 5), 3});
    EXPECT_EQ(carried.centre, V3(10, 0, 5));
    EXPECT_FLOAT_EQ(carried.radius, 3);
    EXPECT_FLOAT_EQ(Transformed(Vesk::Matrix4t<float>::Scaling(1, 4, 2), {V3(), 3}).radius, 12);
}
} // namespace

TEST(ViewFrustum, GatherVisibleKeepsTheOrderAndTheBuffersSize)
{
    Vesk::Camera camera;
    camera.fov = 90;
    camera.aspect = 1;
    const ViewFrustum view(camera.Projection() * camera.View());
    // Items are x positions along the view axis: ahead when positive, behind when negative.
    Vesk::Array<float> items;
    for (float x : {50.0f, -50.0f, 20.0f, -5.0f, 70.0f, -90.0f})
        items.Add(x);
    Vesk::Array<float> visible = items;
    // GatherVisible writes the visible items to the front of visible and returns how many there
    // are; visible starts as a copy of items, so it is as long as items. With radius 1, -5 lies
    // wholly behind the near plane and is dropped.
    const int shown = GatherVisible(view, items, visible,
                                    [](float x) {
                                        return BoundingSphere{V3(x, 0, 0), 1};
                                    });
    ASSERT_EQ(shown, 3);
    EXPECT_EQ(visible.Count(), items.Count()) << "the buffer keeps its size, so it is rewritten in place";
    EXPECT_EQ(visible[0], 50.0f);
    EXPECT_EQ(visible[1], 20.0f);
    EXPECT_EQ(visible[2], 70.0f);

    // Turned to look along -X, the visible ones are -50, -5 and -90, in the order items holds
    // them.
    camera.yaw = 180;
    const ViewFrustum away(camera.Projection() * camera.View());
    ASSERT_EQ(GatherVisible(away, items, visible, [](float x) { return BoundingSphere{V3(x, 0, 0), 1}; }), 3);
    EXPECT_EQ(visible[0], -50.0f) << "looking back, the ones behind come first, in their order";
    EXPECT_EQ(visible[2], -90.0f);
}
